// A small static file server for the browser build: serves one folder on 127.0.0.1 with the right
// types (.wasm as application/wasm, which streaming compilation needs), as any static host should:
//  - the brotli (FILE.br) or gzip (FILE.gz) copy the build made, when the request's Accept-Encoding
//    takes it, with Content-Encoding and "Vary: Accept-Encoding" (a copy older than its file is
//    stale and never sent);
//  - the program's files, whose names carry a hash of their content, kept by browsers for a year
//    ("immutable"); everything else "no-cache", so every visit asks for a changed page (a 304 when
//    it has not changed) while the service worker keeps the game playable offline.
//
//   node web/serve.mjs FOLDER [PORT]        (PORT 0 picks a free one)
import { createReadStream, promises as fs } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".data": "application/octet-stream",
};

// The file under `root` for a request path, or null when the path leaves the folder.
function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  const file = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

// Content-named files never change: ballsort.0123456789ab.wasm.
const HASHED = /\.[0-9a-f]{12}\.(js|wasm)$/;

// Encodings the request accepts, by its Accept-Encoding ("br;q=1.0, gzip", "*", "gzip;q=0").
export function acceptedEncodings(header = "") {
  const accepted = new Set();
  for (const part of header.toLowerCase().split(",")) {
    const [name, ...params] = part.trim().split(";").map((p) => p.trim());
    const q = params.find((p) => p.startsWith("q="));
    if (!name || (q && !(Number(q.slice(2)) > 0))) continue;
    if (name === "*") ["br", "gzip"].forEach((e) => accepted.add(e));
    else accepted.add(name);
  }
  return accepted;
}

// The copy to send: a precompressed one the request accepts and that is not older than the file.
async function chooseVariant(file, stat, acceptEncoding) {
  const accepted = acceptedEncodings(acceptEncoding);
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!accepted.has(encoding)) continue;
    try {
      const copy = await fs.stat(file + suffix);
      if (copy.isFile() && copy.mtimeMs >= stat.mtimeMs) return { path: file + suffix, stat: copy, encoding };
    } catch {
      // no such copy
    }
  }
  return { path: file, stat, encoding: null };
}

// `served`, when given, hears of every answer: { url, status, encoding, bodyBytes }. The server's
// bytesSent() counts every byte written to the network (headers and bodies) since it started.
export function startServer(folder, port = 8080, host = "127.0.0.1", { served } = {}) {
  const root = path.resolve(folder);
  const sockets = new Set();
  let closedBytes = 0;
  const server = createServer(async (request, response) => {
    if (served) response.on("finish", () => served({
      url: request.url, status: response.statusCode,
      encoding: response.getHeader("Content-Encoding") || null,
      bodyBytes: request.method === "HEAD" ? 0 : Number(response.getHeader("Content-Length") || 0),
    }));
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let file = fileFor(root, request.url || "/");
    if (!file) {
      response.writeHead(400).end("bad path\n");
      return;
    }
    try {
      let stat = await fs.stat(file);
      if (stat.isDirectory()) {
        file = path.join(file, "index.html");
        stat = await fs.stat(file);
      }
      const variant = await chooseVariant(file, stat, request.headers["accept-encoding"]);
      const headers = {
        "Content-Type": TYPES[path.extname(file).toLowerCase()] || "application/octet-stream",
        "Cache-Control": HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
        "Vary": "Accept-Encoding",
        "ETag": `"${variant.stat.size.toString(16)}-${Math.floor(variant.stat.mtimeMs).toString(16)}${variant.encoding ? "-" + variant.encoding : ""}"`,
      };
      if (variant.encoding) headers["Content-Encoding"] = variant.encoding;
      const validators = (request.headers["if-none-match"] || "").split(",").map((t) => t.trim());
      if (validators.includes(headers.ETag) || validators.includes("*")) {
        for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
        response.writeHead(304).end();
        return;
      }
      headers["Content-Length"] = variant.stat.size;
      for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
      response.writeHead(200);
      if (request.method === "HEAD") response.end();
      else createReadStream(variant.path).pipe(response);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  server.bytesSent = () => [...sockets].reduce((n, s) => n + s.bytesWritten, closedBytes);
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, port = "8080"] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node web/serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  try {
    const server = await startServer(folder, Number(port));
    const { port: bound } = server.address();
    console.log(`Ball Sort 3D is served on http://127.0.0.1:${bound}/  (Ctrl+C stops the server)`);
  } catch (e) {
    console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  }
}
