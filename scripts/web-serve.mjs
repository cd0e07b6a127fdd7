// Serves the browser build's folder on 127.0.0.1 only: the files the page
// needs with their types, nothing above the folder, no hidden files. Text,
// code and data go out compressed (brotli or gzip, as the browser accepts),
// each compressed once per version of the file.
//
//   node scripts/web-serve.mjs FOLDER [PORT]     (PORT 0: any free port)
//
// Imported by the browser test, which starts it on a free port.
import { createServer } from "node:http";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

// Types worth compressing; pictures are compressed already.
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".webmanifest", ".json", ".svg"]);
const compressed = new Map();

// The encoding to send for an Accept-Encoding header, or null.
export function pickEncoding(accept) {
  const offered = String(accept || "")
    .split(",")
    .map((part) => {
      const [name, ...params] = part.trim().toLowerCase().split(";");
      const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
      return { name, q: q ? Number(q.slice(2)) : 1 };
    })
    .filter((e) => e.q > 0);
  for (const name of ["br", "gzip"]) if (offered.some((e) => e.name === name)) return name;
  return null;
}

function compress(file, info, body, encoding) {
  const key = `${file}\0${info.mtimeMs}\0${info.size}\0${encoding}`;
  let out = compressed.get(key);
  if (!out) {
    out = encoding === "br"
      ? brotliCompressSync(body, { params: { [zlib.BROTLI_PARAM_QUALITY]: 9, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length } })
      : gzipSync(body, { level: 9 });
    for (const k of compressed.keys()) if (k.startsWith(`${file}\0`)) compressed.delete(k);
    compressed.set(key, out);
  }
  return out;
}

export function serve(folder, port = 8080) {
  const root = resolve(folder);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      const relative = normalize(path).replace(/^[/\\]+/, "") || "index.html";
      const file = join(root, relative);
      if ((file !== root && !file.startsWith(root + sep)) || relative.split(/[/\\]/).some((p) => p.startsWith("."))) {
        res.writeHead(404).end();
        return;
      }
      const info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
      let body = await readFile(file);
      const headers = {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      };
      if (COMPRESSIBLE.has(extname(file))) {
        headers["Vary"] = "Accept-Encoding";
        const encoding = pickEncoding(req.headers["accept-encoding"]);
        if (encoding) {
          body = compress(file, info, body, encoding);
          headers["Content-Encoding"] = encoding;
        }
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node scripts/web-serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const wanted = Number(port ?? 8080);
  if (!Number.isInteger(wanted) || wanted < 0 || wanted > 65535) {
    console.error(`web-serve: the port must be a whole number from 0 to 65535, not '${port}'`);
    process.exit(2);
  }
  try {
    const server = await serve(folder, wanted);
    console.log(`serving ${folder} on http://127.0.0.1:${server.address().port}/`);
  } catch (e) {
    if (e.code === "EADDRINUSE") {
      console.error(`web-serve: port ${wanted} on 127.0.0.1 is taken (is the game served there already?); ` +
                    `stop that server or pick another port: scripts/web.sh --serve --port ${wanted + 1}`);
    } else if (e.code === "EACCES") {
      console.error(`web-serve: port ${wanted} needs more rights than this user has; pick one above 1023: ` +
                    `scripts/web.sh --serve --port 8080`);
    } else {
      console.error(`web-serve: cannot serve on port ${wanted}: ${e.message}`);
    }
    process.exit(2);
  }
}
