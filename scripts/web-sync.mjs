// The browser's half of sync, for scripts/web-test.mjs: the same Apache
// WebDAV folder the desktop's tests start (scripts/dav-server.sh), allowing
// the page's origin, between a desktop game (rocket-factory-tool sync, the
// desktop's own client and game) and the page in a browser profile of its
// own, set up by touch through Settings -> Sync and its text box:
//   - the desktop pushes a factory; the page, which has a game of its own,
//     shows both side by side, takes the folder's and keeps its own beside
//     it; the page then holds the desktop's factory (run, investors, cash,
//     lines, quest, launches, achievements, boardroom);
//   - the page plays, goes to the background and pushes; the desktop pulls
//     and holds the page's factory;
//   - a wrong password and a damaged folder text each leave the page's game
//     and the folder as they were, and the page says what happened;
//   - both sides changed: the page shows both, keeps its own and the
//     folder's goes into history/;
//   - the password is in no console line, no file of the page's storage,
//     no other key of its localStorage, no file of the folder or server log.
import { spawnSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { Page, sleep } from "./web-browser.mjs";

const scripts = dirname(fileURLToPath(import.meta.url));
const USER = "player";
const PASSWORD = "web-App-Pa55word-4410";
const PASSWORD_KEY = "rocket-factory-sync-password";

// Every file under `dir`, by path.
function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesUnder(join(dir, e.name)) : e.isFile() ? [join(dir, e.name)] : []);
}

function freePort() {
  return new Promise((done, fail) => {
    const s = createServer();
    s.once("error", fail);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => done(port));
    });
  });
}

// What the page's factory is, the fields a player's play moves left out.
const kept = (f) => f && JSON.stringify({ run: f.run, investors: f.investors, lines: f.lines, stages: f.stages,
                                          launches: f.launches, runSeconds: f.runSeconds, boardroom: f.boardroom });

export async function syncLeg({ browser, origin, device, check, tool }) {
  const work = mkdtempSync(join(tmpdir(), "rf-websync-"));
  // Apache's workers (www-data when run as root) reach the folder through it.
  chmodSync(work, 0o755);
  const dav = join(work, "dav");
  mkdirSync(dav);
  const desk = join(work, "desk");
  const port = await freePort();
  const started = spawnSync(join(scripts, "dav-server.sh"), [dav, String(port), USER, origin],
                            { input: PASSWORD + "\n", encoding: "utf8" });
  if (!check("the WebDAV folder starts, allowing the page's origin", started.status === 0, started.stderr.trim())) {
    rmSync(work, { recursive: true, force: true });
    return;
  }
  const folder = `http://127.0.0.1:${port}/sync/`;
  const served = join(dav, "www", "sync");
  const remoteText = () => readFileSync(join(served, "rocket-factory.txt"), "utf8");
  // The desktop game's sync, as at its start and quit.
  const deskSync = (play = 0) => {
    const r = spawnSync(tool, ["sync", "--data-dir", desk, "--folder", folder, "--user", USER, "--device", "desk",
                               "--play", String(play)],
                        { input: PASSWORD + "\n", encoding: "utf8", timeout: 90000 });
    let line = null;
    try {
      line = JSON.parse(r.stdout.trim().split("\n").pop());
    } catch {}
    return { ok: r.status === 0 && line !== null, line, said: (r.stderr || "").trim() };
  };
  const deskPlays = (seconds) =>
    spawnSync(tool, ["simulate", "--seconds", String(seconds), "--data-dir", desk, "--strategy", "greedy-launch",
                     "--report-every", "1000000"], { encoding: "utf8", timeout: 120000 });

  let page;
  let context;
  try {
    // The desktop's factory: a second run, investors, achievements, a quest.
    const played = deskPlays(20000);
    const first = deskSync();
    check("the desktop pushes its factory", played.status === 0 && first.ok && first.line.factory.run >= 2,
          first.line ? JSON.stringify(first.line.factory).slice(0, 160) : first.said || played.stderr);

    ({ browserContextId: context } = await browser.send("Target.createBrowserContext"));
    page = await Page.open(browser, device, context);
    // A tab behind another gets no animation frames: the game would stall.
    await page.send("Page.bringToFront");
    await page.goto(`${origin}/?fresh-start&skip-tutorial`);
    if (!(await page.waitFor("window.rocketFactory && window.rocketFactory.ready && window.rocketFactory.state", 20000)))
      throw new Error("the page's game did not start: " + page.logs.slice(-5).join(" | "));
    await sleep(1500);

    const game = (what) => page.eval(`window.rocketFactory.${what}`);
    // A node of the screens: where the page draws it and what it says.
    const locate = (path) => page.eval(`(() => { window.rocketFactory.locate = ${JSON.stringify(path)};
        Module._rf_page_locate(); return window.rocketFactory.located; })()`);
    // A finger held for a few of the game's frames, however slowly they
    // come while the page is busy: a press and a release in one frame are
    // not a tap.
    const frames = () => page.eval("window.rocketFactory.frames.count");
    const framesOn = async (count) => {
      const from = await frames();
      if (!(await page.waitFor(`window.rocketFactory.frames.count >= ${from + count}`, 5000)))
        throw new Error("the game's frames stopped");
    };
    const press = async (x, y) => {
      await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
      await framesOn(3);
      await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await framesOn(3);
    };
    const tap = async (path) => {
      const at = await locate(path);
      if (!at) throw new Error(`no ${path} on the page`);
      await press(at.x, at.y);
      await sleep(400);
    };
    // Settings -> Sync by touch, unless it shows (a taken factory reloads
    // the game, which closes the screens).
    const openSync = async () => {
      if (await locate("SyncPopup/Panel")) return;
      await tap("Hud/Settings");
      await sleep(400);
      await tap("SettingsPopup/Panel/SyncButton");
      // Past the screen's entrance.
      await sleep(600);
    };
    // The screen's status once a test of the connection has its answer.
    const screenSays = async () => {
      let text = "";
      for (let i = 0; i < 100; i++) {
        text = (await locate("SyncPopup/Panel/Status"))?.text ?? "";
        if (!text.includes("Testing")) break;
        await sleep(100);
      }
      return text;
    };
    // Types into the page's text box as a phone's keyboard does (a stray
    // letter taken back with Backspace), then taps OK.
    const enter = async (path, text) => {
      await openSync();
      await tap(path);
      const field = await page.waitFor("document.activeElement && document.activeElement.id === 'rf-text-entry-field'", 3000);
      if (!field) throw new Error(`tapping ${path} opened no text box`);
      await page.eval("document.getElementById('rf-text-entry-field').value = ''");
      await page.send("Input.insertText", { text: text + "#" });
      for (const type of ["keyDown", "keyUp"])
        await page.send("Input.dispatchKeyEvent", { type, key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
      const ok = await page.eval(`(() => { const r = document.getElementById('rf-text-entry-ok').getBoundingClientRect();
          return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
      await page.tap(ok.x, ok.y);
      await sleep(300);
      return page.eval("!document.getElementById('rf-text-entry')");
    };
    // Sync at rest: its state asked now, not read from the last publish,
    // and a few frames after the step that started it.
    const sync = () => page.eval("(Module._rf_page_sync_state(), window.rocketFactory.sync)");
    const idle = async () => {
      if (!(await page.eval("document.hidden"))) await framesOn(5);
      await page.waitFor("(Module._rf_page_sync_state(), !window.rocketFactory.sync.busy)", 20000);
      return sync();
    };
    const factory = async () => {
      await page.eval("Module._rf_page_describe_factory()");
      return game("factory");
    };
    const storage = async () => {
      await page.eval("Module._rf_page_storage()");
      return game("storage");
    };
    const hide = (hidden) => page.eval(`(() => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => ${hidden} });
        document.dispatchEvent(new Event("visibilitychange")); })()`);

    // The fields typed into the page's box.
    const typed = await enter("FolderRow/Paste", folder) && await enter("UserRow/Paste", USER) &&
                  await enter("PasswordRow/Paste", PASSWORD);
    check("the sync screen's fields are typed into the page's text box", typed);
    await tap("Fields/TestButton");
    await idle();
    const tested = await screenSays();
    await tap("Fields/SwitchButton");
    const chosen = await idle();
    check("the page's Test reaches the folder across origins", tested.includes("Connected"), tested);
    // The page's own new game and the desktop's: the player chooses.
    check("a page with a game of its own shows both factories side by side",
          chosen.choosing && chosen.here.includes("This device") && chosen.remote.includes("desk"),
          JSON.stringify(chosen).slice(0, 300));
    const before = await storage();
    await tap("Choice/TakeRemoteButton");
    await idle();
    // The import is taken on the game's next frame, then the game reloads.
    const desktop = first.line.factory;
    // The game may earn the achievements of the time away as it loads.
    const sameBut = (f, ignored) => JSON.stringify({ ...f, ...ignored });
    const holdsDesktops = (f) => sameBut(f, { achievements: 0 }) === sameBut(desktop, { achievements: 0 }) &&
      desktop.achievements.every((a) => (f.achievements || []).includes(a));
    // The import writes its files over a few frames.
    let taken = await factory();
    for (let i = 0; i < 50 && !holdsDesktops(taken); i++) {
      await sleep(200);
      taken = await factory();
    }
    check("the page holds the desktop's factory", holdsDesktops(taken),
          `page ${JSON.stringify(taken)} desktop ${JSON.stringify(first.line.factory)}`);
    const after = await storage();
    const backups = (s) => s.files.filter((f) => f.startsWith("saves.before-import-")).length;
    check("the page's own game is kept beside it", backups(after) === backups(before) + 1, JSON.stringify(after.files));

    // The page plays and goes to the background: it pushes.
    await sleep(4000);
    await hide(true);
    const synced = (await idle()).status;
    const pushed = await factory();
    await hide(false);
    await idle();
    const second = deskSync();
    check("the desktop pulls the page's factory",
          second.ok && pushed.cash !== taken.cash && JSON.stringify(second.line.factory) === JSON.stringify(pushed),
          `${synced}; desktop ${second.line ? JSON.stringify(second.line.factory).slice(0, 120) : second.said}`);

    // A wrong password: nothing here or there changes, and the page says so.
    const folderBefore = remoteText();
    const ownBefore = await factory();
    const filesBefore = (await storage()).files;
    await enter("PasswordRow/Paste", "not-" + PASSWORD);
    await tap("Fields/TestButton");
    await idle();
    const refused = await screenSays();
    const ownAfter = await factory();
    check("a wrong password changes nothing and says so",
          /password/.test(refused) && kept(ownAfter) === kept(ownBefore) && remoteText() === folderBefore &&
            JSON.stringify((await storage()).files) === JSON.stringify(filesBefore), refused);

    // The right one again, then a damaged text in the folder.
    await enter("PasswordRow/Paste", PASSWORD);
    await tap("Fields/TestButton");
    await idle();
    const good = remoteText();
    const damaged = good.slice(0, good.length / 2) + "@@@\n";
    writeFileSync(join(served, "rocket-factory.txt"), damaged);
    await hide(true);
    await idle();
    const hereBefore = await factory();
    await hide(false);
    const said = (await idle()).status;
    check("a damaged folder text changes nothing and says so",
          /refused/.test(said) && kept(await factory()) === kept(hereBefore) && remoteText() === damaged, said);
    writeFileSync(join(served, "rocket-factory.txt"), good);

    // Both changed: the desktop pushes while the page plays; the page keeps
    // its own and the folder's goes to history/.
    const third = deskSync();
    const fourth = deskSync(30);
    const deskText = remoteText();
    // Past the page's next save.
    await sleep(3500);
    await hide(true);
    await idle();
    await hide(false);
    const both = await idle();
    if (both.choosing) {
      await openSync();
      await tap("Choice/KeepHereButton");
    }
    await idle();
    const history = filesUnder(join(served, "history")).map((f) => readFileSync(f, "utf8"));
    check("both changed: the page shows both, keeps its own and the folder keeps the other",
          third.ok && fourth.ok && both.choosing && both.remote.includes("desk") && history.includes(deskText) &&
            remoteText() !== deskText, `${both.status} | ${fourth.line ? fourth.line.status : fourth.said}`);

    // The password: only in its own key of the page's storage.
    const all = await storage();
    const keys = await page.eval(`(() => { const out = {}; for (let i = 0; i < localStorage.length; i++) {
        const k = localStorage.key(i); out[k] = localStorage.getItem(k); } return out; })()`);
    const otherKeys = Object.entries(keys).filter(([k]) => k !== PASSWORD_KEY).map(([k, v]) => k + v).join("\n");
    const folderFiles = filesUnder(served).map((f) => readFileSync(f, "utf8")).join("\n");
    const everything = [page.logs.join("\n"), all.texts, otherKeys, folderFiles,
                        readFileSync(join(dav, "access.log"), "utf8"), readFileSync(join(dav, "error.log"), "utf8")];
    check("the password is kept in the page's storage only under its key",
          (keys[PASSWORD_KEY] || "").endsWith("\n" + PASSWORD) && all.texts.includes(USER),
          Object.keys(keys).join(", "));
    check("no console line, stored file, other key, folder file or server log holds the password",
          everything.every((t) => !t.includes(PASSWORD)),
          everything.map((t, i) => (t.includes(PASSWORD) ? i : null)).filter((i) => i !== null).join(","));
  } catch (e) {
    check("the sync leg ran to its end", false, String(e && e.stack || e) + (page ? "\n" + page.logs.slice(-10).join("\n") : ""));
  } finally {
    if (page) await page.close();
    if (context) await browser.send("Target.disposeBrowserContext", { browserContextId: context }).catch(() => {});
    try {
      process.kill(Number(readFileSync(join(dav, "httpd.pid"), "utf8")), "SIGTERM");
      await sleep(300);
    } catch {}
    rmSync(work, { recursive: true, force: true, maxRetries: 5 });
  }
}
