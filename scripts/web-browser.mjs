// Headless Chromium driven over the DevTools protocol through a pipe (no
// extra packages), for the browser test and the browser benchmark.
// CHROMIUM=path overrides the browser.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const browserPath = process.env.CHROMIUM ?? "chromium";
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the DevTools protocol over --remote-debugging-pipe -------------------

export class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), "rf-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
      "--autoplay-policy=user-gesture-required", `--user-data-dir=${this.profile}`, "--remote-debugging-pipe",
      "about:blank",
    ];
    // Chromium's sandbox refuses to run as root; nowhere else is it left out.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    this.process = spawn(browserPath, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.process.stderr.on("data", () => {});
    this.out = this.process.stdio[3];
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    this.process.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; ) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject, method } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(`${method}: ${message.error.message}`));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    this.closed = new Promise((r) => this.process.once("exit", r));
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      // A page stuck in a loop answers nothing: fail instead of waiting.
      const timer = setTimeout(() => {
        this.waiting.delete(id);
        reject(new Error(`${method}: no answer in 30 s (is the page stuck?)`));
      }, 30000);
      const done = (f) => (v) => {
        clearTimeout(timer);
        f(v);
      };
      this.waiting.set(id, { resolve: done(resolve), reject: done(reject), method });
      this.out.write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), sleep(3000)]);
    } catch {}
    this.process.kill("SIGKILL");
    await this.closed;
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {}
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.logs = [];
    // The dialogs the page opened (their kinds), each answered "leave".
    this.dialogs = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Page.javascriptDialogOpening") {
        this.dialogs.push(m.params.type);
        this.send("Page.handleJavaScriptDialog", { accept: true }).catch(() => {});
      }
      if (m.method === "Runtime.consoleAPICalled")
        this.logs.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown") {
        const d = m.params.exceptionDetails;
        this.logs.push("exception: " + (d.exception?.description ?? d.text));
      }
    });
  }

  // `device`: the size Emulation.setDeviceMetricsOverride takes.
  // `context`: a browser context of its own (its own storage), if given.
  static async open(browser, device, context = undefined) {
    const target = { url: "about:blank" };
    if (context) target.browserContextId = context;
    const { targetId } = await browser.send("Target.createTarget", target);
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(browser, sessionId);
    page.targetId = targetId;
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride", device);
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async close() {
    await this.browser.send("Target.closeTarget", { targetId: this.targetId }).catch(() => {});
  }

  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls `expression` until it is truthy; returns its value or null.
  async waitFor(expression, timeoutMs) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      const v = await this.eval(expression);
      if (v) return v;
      await sleep(50);
    }
    return null;
  }

  async goto(url) {
    await this.send("Page.navigate", { url });
  }

  // A tap by touch at CSS pixel (x, y): a finger down, held a few frames, up.
  async tap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await sleep(80);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await sleep(80);
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }
}
