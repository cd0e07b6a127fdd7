// The browser build in a real browser: Debian's Chromium, headless, driven
// over the DevTools protocol through a pipe (no extra packages). It serves
// build-web/ on 127.0.0.1, opens the game as a 1080x2340 phone, and checks
// what a player would see:
//   - the main scene comes up (the time from the page's load is reported);
//   - the game's own frame figures over 300 frames (reported);
//   - touch plays the tutorial's first steps (buy the first line, start it);
//   - leaving during the tutorial's guided steps (nothing saved yet) asks;
//   - a game left at once after a purchase comes back after a reload (its
//     save written through to IndexedDB as the page goes);
//   - the settings' Export downloads the progress, named as the desktop's
//     export file, a second export under a name of its own;
//   - a screenshot is the game: sky at the top, the HUD's bar over it;
//   - a hidden-then-shown page credits the time away;
//   - a second tab says the game is open elsewhere and starts no game;
//   - a browser whose navigator.languages is Japanese gets the game in
//     Japanese (the HUD's booster caption as po/ja.po has it);
//   - the page's files stay under 4 MB compressed, the server sends them
//     compressed and names a taken port plainly;
//   - sync with a WebDAV folder between a desktop game and the page, both
//     ways, with a conflict, a wrong password and a damaged text, and the
//     password nowhere it should not be (scripts/web-sync.mjs).
//
//   node scripts/web-test.mjs [build-web]      (CHROMIUM=path overrides;
//   RF_TOOL=path the desktop's rocket-factory-tool, build/ by default)
//
// Prints one line per check and "N passed, N failed" at the end; exits 1 on
// any failure.
import { spawnSync } from "node:child_process";
import { get } from "node:http";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync, inflateSync } from "node:zlib";
import { Browser, Page, sleep } from "./web-browser.mjs";
import { serve } from "./web-serve.mjs";
import { syncLeg } from "./web-sync.mjs";

const folder = process.argv[2] ?? "build-web";
const shotFile = process.env.RF_WEB_SHOT ?? "";
// A phone: 360x780 CSS pixels at 3 device pixels each, 1080x2340 in all.
const PHONE = { width: 360, height: 780, deviceScaleFactor: 3, mobile: true };

let passed = 0;
let failed = 0;
function check(name, ok, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "PASS" : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
  return ok;
}
// Speed goals are reported, not checked: a loaded machine must not fail the run.
function figure(name, value, goal) {
  console.log(`FIGURE ${name}: ${value} (goal ${goal})`);
}
// --- a small PNG reader (8-bit RGB or RGBA, not interlaced: Chromium's) ---

function readPng(png) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString("ascii", pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("unexpected PNG kind");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error("unexpected PNG colour type " + body[9]);
    } else if (type === "IDAT") data.push(body);
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  // The mean colour of a box given in fractions of the picture.
  const mean = (x0, y0, x1, y1) => {
    const sum = [0, 0, 0];
    let n = 0;
    for (let y = Math.floor(y0 * height); y < Math.floor(y1 * height); y++)
      for (let x = Math.floor(x0 * width); x < Math.floor(x1 * width); x++) {
        const p = (y * width + x) * channels;
        sum[0] += pixels[p];
        sum[1] += pixels[p + 1];
        sum[2] += pixels[p + 2];
        n++;
      }
    return sum.map((s) => Math.round(s / Math.max(1, n)));
  };
  return { width, height, mean };
}

// The translation of one text (no context) in a catalogue of po/, or null
// while it has none.
function translation(lang, msgid) {
  const po = readFileSync(join(dirname(fileURLToPath(import.meta.url)), "..", "po", `${lang}.po`), "utf8");
  const entry = po.split(/\n\n+/).find((e) => !/^msgctxt /m.test(e) && e.includes(`\nmsgid ${JSON.stringify(msgid)}\n`));
  if (!entry || /^#, .*fuzzy/m.test(entry)) return null;
  const m = entry.match(/^msgstr ((?:".*"\n?)+)/m);
  const text = m ? m[1].trim().split("\n").map((l) => JSON.parse(l)).join("") : "";
  return text || null;
}

// --- the test --------------------------------------------------------------

const server = await serve(folder, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = new Browser();
let page;
try {
  page = await Page.open(browser, PHONE);

  // Size: what a phone downloads, compressed as a server would.
  const files = ["index.html", "rocket-factory.js", "rocket-factory.wasm", "rocket-factory.data", "sw.js",
                 "manifest.webmanifest", "icon.svg"];
  const compressed = files.reduce((n, f) => n + gzipSync(readFileSync(join(folder, f)), { level: 9 }).length, 0);
  check("the page's files are under 4 MB compressed", compressed < 4 * 1024 * 1024,
        `${(compressed / 1048576).toFixed(2)} MB gzip`);

  // The server sends the big files compressed, and says so plainly when its
  // port is taken.
  const fetched = await new Promise((done, fail) => {
    get(`${origin}/rocket-factory.wasm`, { headers: { "Accept-Encoding": "gzip, deflate, br" } }, (res) => {
      let bytes = 0;
      res.on("data", (chunk) => (bytes += chunk.length));
      res.on("end", () => done({ encoding: res.headers["content-encoding"], bytes }));
    }).on("error", fail);
  });
  const wasmBytes = readFileSync(join(folder, "rocket-factory.wasm")).length;
  check("the server sends the code compressed", fetched.encoding === "br" && fetched.bytes < wasmBytes * 0.6,
        `${fetched.encoding || "identity"}: ${(fetched.bytes / 1048576).toFixed(2)} of ${(wasmBytes / 1048576).toFixed(2)} MB`);
  const taken = spawnSync(process.execPath, [join(dirname(fileURLToPath(import.meta.url)), "web-serve.mjs"), folder,
                                            String(server.address().port)], { encoding: "utf8", timeout: 10000 });
  check("a taken port is named, without a stack trace",
        taken.status === 2 && taken.stderr.includes("is taken") && !/\n\s+at /.test(taken.stderr),
        `status ${taken.status}: ${taken.stderr.trim()}`);

  // A new player's first visit.
  await page.goto(`${origin}/?fresh-start`);
  const readyMs = await page.waitFor("window.rocketFactory && window.rocketFactory.ready && window.rocketFactory.readyAt", 20000);
  check("the main scene appears", readyMs !== null,
        readyMs === null ? "never: " + page.logs.slice(-5).join(" | ") : `${Math.round(readyMs)} ms`);
  if (readyMs === null) throw new Error("the game did not start");
  figure("main scene after the page's load", `${Math.round(readyMs)} ms`, "under 3000 ms");
  const timing = await page.eval(`(() => { const g = window.rocketFactory;
      return { runtime: Math.round(g.runtimeAt), firstFrames: g.frames.count }; })()`);
  console.log(`     (code ready at ${timing.runtime} ms; ${timing.firstFrames} frames by the main scene)`);
  const canvas = await page.eval("window.rocketFactory.canvas");
  check("the canvas has the phone's device pixels", canvas.width === 1080 && canvas.height === 2340,
        `${canvas.width}x${canvas.height}`);

  // 300 frames of the game's own figures (simulation and drawing).
  const start = await page.eval("window.rocketFactory.frames.count");
  await page.waitFor(`window.rocketFactory.frames.count >= ${start + 300}`, 60000);
  const f = await page.eval(`(() => { const f = window.rocketFactory.frames;
      const mean = (a) => a.slice(-300).reduce((s, v) => s + v, 0) / Math.min(300, a.length);
      return { work: mean(f.workMs), frame: mean(f.frameMs) }; })()`);
  figure("mean frame over 300 frames", `simulation and drawing ${f.work.toFixed(2)} ms, with the present ${f.frame.toFixed(2)} ms`,
         "under 10 ms");

  // The tutorial by touch. The column fills the phone's width.
  const scale = PHONE.width / 450;
  const state = () => page.eval("window.rocketFactory.state && JSON.stringify(window.rocketFactory.state)");
  // The first line's sign, the popup's buy button, then the line's worker
  // (where the tutorial's hand points, or further in without it).
  const buyAndStartFirstLine = async (workerX) => {
    await page.tap(230 * scale, 820 * scale);
    await sleep(700);
    await page.tap(225 * scale, 630 * scale);
    await sleep(1200);
    await page.tap(workerX * scale, 870 * scale);
    await sleep(1500);
  };
  const before = JSON.parse(await state());
  await buyAndStartFirstLine(25);
  const after = JSON.parse(await state());
  check("touch buys the first line and starts it", after.lines >= 1 && after.lines > before.lines && after.lineRuns > 0,
        `lines ${before.lines} -> ${after.lines}, runs ${after.lineRuns}`);

  const png = await page.screenshot();
  if (shotFile) writeFileSync(shotFile, png);
  const shot = readPng(png);
  // Between the quest card and the ground, in the margin beside the
  // tutorial's line of text: sky. At the top: the wallet's dark bar, and the
  // green income pill under it.
  const sky = shot.mean(0.005, 0.22, 0.025, 0.3);
  const wallet = shot.mean(0.36, 0.045, 0.46, 0.065);
  const income = shot.mean(0.45, 0.088, 0.6, 0.102);
  check("the screenshot is the game: sky, the wallet's bar and the income pill where they belong",
        Math.min(...sky) > 170 && sky[2] > sky[0] + 10 && wallet[0] + wallet[1] + wallet[2] < 200 &&
          wallet[0] > wallet[2] && income[1] > income[0] + 40 && income[1] > income[2] + 40,
        `sky rgb(${sky}), wallet rgb(${wallet}), income rgb(${income})`);

  // Nothing is saved in the tutorial's first steps: leaving asks first.
  check("the page knows the guided steps run", after.guided === true, JSON.stringify(after));
  await page.goto(`${origin}/?fresh-start&skip-tutorial`);
  await sleep(300);
  check("leaving during the guided steps asks first", page.dialogs.includes("beforeunload"),
        `dialogs: ${JSON.stringify(page.dialogs)}`);

  // Saves begin once the tutorial is over: a player past it buys the first
  // line by touch and starts it and leaves at once (the game saves as the
  // page hides, written through to IndexedDB before it goes); reloaded, the
  // save comes back.
  await sleep(300);
  await page.waitFor("window.rocketFactory && window.rocketFactory.ready && window.rocketFactory.state", 20000);
  await sleep(500);
  await buyAndStartFirstLine(120);
  const played = JSON.parse(await state());
  const dialogsBefore = page.dialogs.length;
  await page.goto(`${origin}/`);
  await sleep(300);
  const again = await page.waitFor("window.rocketFactory && window.rocketFactory.ready && window.rocketFactory.state", 20000);
  check("a saved game leaves without a question", page.dialogs.length === dialogsBefore,
        `dialogs: ${JSON.stringify(page.dialogs)}`);
  check("after a reload the progress is still there", played.lines === 1 && again && again.lines === 1 && again.lineRuns >= 1,
        again ? `before: lines ${played.lines}, runs ${played.lineRuns}; after: lines ${again.lines}, runs ${again.lineRuns}`
              : "the game did not come back");

  // The settings' Export hands the progress over as a download named as the
  // desktop's file; a second export gets a name of its own.
  const downloads = mkdtempSync(join(tmpdir(), "rf-downloads-"));
  await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.tap(396 * scale, 46 * scale);  // the settings
  await sleep(900);
  const exported = [];
  for (let i = 0; i < 2; i++) {
    await page.tap(180 * scale, 615 * scale);  // Export
    const got = await page.waitFor(`window.rocketFactory.downloads && window.rocketFactory.downloads.length > ${i}`, 8000);
    if (got) exported.push(await page.eval(`window.rocketFactory.downloads[${i}].name`));
    await sleep(300);
  }
  const fileOf = async (name) => {
    for (let i = 0; i < 50 && !existsSync(join(downloads, name)); i++) await sleep(100);
    return existsSync(join(downloads, name)) ? readFileSync(join(downloads, name), "utf8") : "";
  };
  const exportTexts = [];
  for (const name of exported) exportTexts.push(await fileOf(name));
  const holdsSave = (text) => { try { return JSON.parse(text).files.saves.length > 0; } catch { return false; } };
  check("Export downloads the progress under its own name each time",
        exported.length === 2 && /^rocket-factory-save-\d{4}-\d\d-\d\d\.txt$/.test(exported[0]) &&
          exported[1] === exported[0].replace(".txt", "-2.txt") && exportTexts.every(holdsSave),
        `${JSON.stringify(exported)}, ${exportTexts.map((t) => t.length + " bytes").join(", ")}`);
  rmSync(downloads, { recursive: true, force: true });
  await page.tap(378 * scale, 320 * scale);  // the settings' close control
  await sleep(600);

  // Hidden for two hours (the page's clock moved on), then shown.
  const credited = await page.eval(`(async () => {
      const game = window.rocketFactory;
      const hide = (hidden) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => hidden ? "hidden" : "visible" });
        document.dispatchEvent(new Event("visibilitychange"));
      };
      hide(true);
      const realNow = Date.now;
      Date.now = () => realNow() + 2 * 3600 * 1000;
      hide(false);
      await new Promise((r) => setTimeout(r, 500));
      return game.state;
    })()`);
  check("a hidden-then-shown page credits the time away", credited && credited.secondsAway >= 7200 - 5,
        credited ? `${credited.secondsAway} s away` : "no state");

  // A second tab on the same storage does not start a second game.
  const second = await Page.open(browser, PHONE);
  await second.goto(`${origin}/`);
  const elsewhere = await second.waitFor("window.rocketFactory && window.rocketFactory.openElsewhere", 8000);
  const secondStatus = await second.eval("document.getElementById('status').textContent");
  const secondRan = await second.eval("!!(window.rocketFactory && window.rocketFactory.ready)");
  check("a second tab says the game is open elsewhere and does not start it", elsewhere && !secondRan,
        secondStatus);
  await second.close();

  // A Japanese browser on its first visit: nothing chosen in the settings.
  const { browserContextId } = await browser.send("Target.createBrowserContext");
  const japanese = await Page.open(browser, PHONE, browserContextId);
  await japanese.send("Page.addScriptToEvaluateOnNewDocument", { source:
    "Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'ja', 'en-US'] });" +
    "Object.defineProperty(navigator, 'language', { get: () => 'ja-JP' });" });
  await japanese.goto(`${origin}/`);
  const shown = await japanese.waitFor("window.rocketFactory && window.rocketFactory.ready && window.rocketFactory.language", 20000);
  const caption = translation("ja", "x2 Boost");
  check("a Japanese browser gets the game in Japanese",
        shown && shown.code === "ja" && shown.sample === (caption ?? "x2 Boost"),
        JSON.stringify(shown) + (caption === null ? " (po/ja.po does not translate \"x2 Boost\" yet)" : ""));
  await japanese.close();

  const syncStart = Date.now();
  await syncLeg({ browser, origin, device: PHONE, check, tool: process.env.RF_TOOL ?? "build/rocket-factory-tool" });
  figure("the sync leg", `${((Date.now() - syncStart) / 1000).toFixed(1)} s`, "under 60 s of CI's budget");
} catch (e) {
  check("the browser test ran to its end", false, String(e && e.stack || e) + (page ? "\n" + page.logs.slice(-10).join("\n") : ""));
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
