// The browser benchmark: the browser build in headless Chromium at a phone's
// 1080x2340, playing prepared factories, reporting the distribution of the
// game's own frame work (simulation and drawing; median, p95, p99, max)
// unthrottled and under 4x processor throttling (a mid-range phone). It
// reports, it never fails on time. The factories are the native frame
// benchmark's (bench/frame.cpp, exported with RF_BENCH_EXPORT), written into
// the page's storage before the game starts:
//   - new-game: a first visit, the tutorial's first step;
//   - full-yard: 30 lines with their managers, the yard filled with its 150
//     minions by the deliveries (the return's welcome back collected first);
//   - after-launch: the second run after a launch, two hours away, the
//     welcome back open;
//   - upgrade-popup: the full yard with the first line's upgrade popup open.
// Each is measured on the page's default renderer (WebGL, what a phone
// uses) and on the game's own rasteriser (?software-renderer).
//
//   node scripts/web-bench.mjs [build-web] [factories]      (scripts/web.sh --bench)
//
// RF_BENCH_FRAMES sets the frames measured per row (at most 600, default 600).
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { Browser, Page, sleep } from "./web-browser.mjs";
import { serve } from "./web-serve.mjs";

const folder = process.argv[2] ?? "build-web";
const factories = process.argv[3] ?? "build-release/bench-factories";
const frames = Math.min(600, Math.max(60, Number(process.env.RF_BENCH_FRAMES ?? 600)));
const PHONE = { width: 360, height: 780, deviceScaleFactor: 3, mobile: true };
// CSS pixels of the welcome back's Collect button and of the first line's
// level plate on this phone, the camera at its start.
const COLLECT = [249, 495];
const FIRST_LINE_PLATE = [156, 602];

const rows = [
  { name: "new-game", files: null, query: "fresh-start" },
  { name: "full-yard", files: "full-yard", collect: true, minions: 150 },
  { name: "after-launch", files: "after-launch", minions: 150, popup: true },
  { name: "upgrade-popup", files: "full-yard", collect: true, minions: 150, tap: FIRST_LINE_PLATE },
];

// Every file and folder of a factory, paths relative to it.
function listFactory(dir) {
  const out = [];
  const walk = (d) => {
    for (const name of readdirSync(d).sort()) {
      const path = join(d, name);
      const rel = relative(dir, path);
      if (statSync(path).isDirectory()) {
        out.push({ path: rel, dir: true });
        walk(path);
      } else {
        out.push({ path: rel, data: readFileSync(path).toString("base64") });
      }
    }
  };
  walk(dir);
  return out;
}

// The page's lasting folder is Emscripten's IDBFS on "/persistent": one
// IndexedDB database of that name, a store "FILE_DATA" keyed by path. Written
// before the game mounts it (in a browser context of its own, so nothing is
// left from the row before), it is what the game loads.
function storageScript(entries) {
  return `(async (entries) => {
    if (entries === null) return 0;
    const db = await new Promise((done, fail) => {
      const r = indexedDB.open("/persistent", 21);
      r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
      r.onsuccess = () => done(r.result);
      r.onerror = () => fail(r.error);
    });
    const tx = db.transaction(["FILE_DATA"], "readwrite");
    const store = tx.objectStore("FILE_DATA");
    const now = new Date();
    const root = "/persistent/rocket-factory";
    store.put({ timestamp: now, mode: 0o40755 }, root);
    for (const e of entries) {
      if (e.dir) { store.put({ timestamp: now, mode: 0o40755 }, root + "/" + e.path); continue; }
      const text = atob(e.data);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      store.put({ timestamp: now, mode: 0o100644, contents: bytes }, root + "/" + e.path);
    }
    await new Promise((done, fail) => { tx.oncomplete = done; tx.onerror = () => fail(tx.error); });
    db.close();
    return entries.length;
  })(${JSON.stringify(entries)})`;
}

function distribution(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), p99: at(0.99), max: sorted[sorted.length - 1] };
}

const holds = (page) => page.eval("window.rocketFactory && window.rocketFactory.holds || null");

// Sets a factory up on a fresh page; returns the page, or throws with what
// went wrong.
async function prepare(browser, context, origin, row, renderer) {
  const page = await Page.open(browser, PHONE, context);
  // A page of the game's origin that does not run the game.
  await page.goto(`${origin}/icon.svg`);
  await sleep(300);
  const entries = row.files ? listFactory(join(factories, row.files)) : null;
  await page.eval(storageScript(entries));
  const query = [row.query, renderer === "software" ? "software-renderer" : null].filter(Boolean).join("&");
  await page.goto(`${origin}/${query ? "?" + query : ""}`);
  const ready = await page.waitFor("window.rocketFactory && window.rocketFactory.ready && window.rocketFactory.holds", 30000);
  if (!ready) throw new Error("the game did not start: " + page.logs.slice(-5).join(" | "));
  if (row.collect) {
    const open = await page.waitFor("window.rocketFactory.holds.popups > 0", 5000);
    // Once it has finished opening; again if a tap came too early.
    for (let i = 0; open && i < 4; i++) {
      await sleep(1500);
      await page.tap(...COLLECT);
      if (await page.waitFor("window.rocketFactory.holds.popups === 0", 2000)) break;
    }
    if ((await holds(page)).popups > 0) throw new Error("the welcome back stayed open");
  }
  if (row.minions) {
    // The deliveries fill the yard ten at a time; the benchmark's hook pours
    // the rest out at once, as the native benchmark does.
    await page.eval("Module._rf_bench_keep_yard_full()");
    if (!(await page.waitFor(`window.rocketFactory.holds.minions >= ${row.minions}`, 30000)))
      throw new Error(`the yard did not fill: ${JSON.stringify(await holds(page))}`);
  }
  if (row.tap) {
    await page.tap(...row.tap);
    if (!(await page.waitFor("window.rocketFactory.holds.popups > 0", 5000))) throw new Error("the popup did not open");
  }
  if (row.popup && !(await page.waitFor("window.rocketFactory.holds.popups > 0", 10000)))
    throw new Error("the welcome back did not open");
  return page;
}

async function measure(page, throttle) {
  await page.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  // A second to settle at the new rate.
  await sleep(1000);
  const start = await page.eval("window.rocketFactory.frames.count");
  const done = await page.waitFor(`window.rocketFactory.frames.count >= ${start + frames}`, 120000);
  if (!done) throw new Error("too few frames");
  const work = await page.eval(`window.rocketFactory.frames.workMs.slice(-${frames})`);
  const state = await holds(page);
  return { ...distribution(work), state };
}

const fmt = (v) => v.toFixed(2).padStart(6);
const server = await serve(folder, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = new Browser();
let failures = 0;
console.log(`frame work in ms over ${frames} frames at 1080x2340 (median p95 p99 max)`);
try {
  for (const renderer of ["webgl", "software"]) {
    for (const row of rows) {
      let page;
      const { browserContextId } = await browser.send("Target.createBrowserContext");
      try {
        page = await prepare(browser, browserContextId, origin, row, renderer);
        for (const throttle of [1, 4]) {
          const r = await measure(page, throttle);
          console.log(`${row.name.padEnd(14)} ${renderer.padEnd(8)} x${throttle}  ${fmt(r.median)} ${fmt(r.p95)} ${fmt(r.p99)} ${fmt(r.max)}` +
                      `   (minions ${r.state.minions}, popups ${r.state.popups})`);
        }
      } catch (e) {
        failures++;
        console.log(`${row.name.padEnd(14)} ${renderer.padEnd(8)} not measured: ${e.message}`);
      } finally {
        if (page) await page.send("Emulation.setCPUThrottlingRate", { rate: 1 }).catch(() => {});
        if (page) await page.close();
        await browser.send("Target.disposeBrowserContext", { browserContextId }).catch(() => {});
      }
    }
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
