// Assembles the site folder after each link of the browser game:
//  - the program (ballsort.js + ballsort.wasm) and the hint worker's (ballsort_hints.js + .wasm)
//    copied under names that carry a hash of their content, so a host may let browsers keep them
//    for a year; copies of older builds removed;
//  - index.html with those names (and the program's size, for the loading bar) filled in, and the
//    hint worker's script with its wasm file's name;
//  - the service worker naming this build (a hash of every file it caches);
//  - a brotli (.br) and a gzip (.gz) copy of every text file and the program, which web/serve.mjs
//    (or any static host set up as README.md says) sends to browsers that accept them.
//
//   node web/build_site.mjs PROGRAM_DIR PAGE_DIR SITE_DIR BROTLI_QUALITY STATIC_FILE...
import { createHash } from "node:crypto";
import { copyFileSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const [programDir, pageDir, siteDir, qualityText, ...staticFiles] = process.argv.slice(2);
const quality = Number(qualityText);
if (!siteDir || !(quality >= 0 && quality <= 11)) {
  console.error("usage: node web/build_site.mjs PROGRAM_DIR PAGE_DIR SITE_DIR BROTLI_QUALITY STATIC_FILE...");
  process.exit(2);
}

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex");
const stamp = (text, values) => text.replace(/@([A-Z_]+)@/g, (all, name) => (name in values ? values[name] : all));

// The program under hashed names; whatever an earlier build left in the folder goes.
const program = {};
for (const ext of ["js", "wasm"]) {
  const bytes = readFileSync(path.join(programDir, `ballsort.${ext}`));
  program[ext] = { name: `ballsort.${hashOf(bytes).slice(0, 12)}.${ext}`, bytes };
}
// The hint worker's program likewise: its script names its wasm file, so it is named after that.
const hintsWasm = readFileSync(path.join(programDir, "ballsort_hints.wasm"));
const hints = { wasm: { name: `ballsort_hints.${hashOf(hintsWasm).slice(0, 12)}.wasm`, bytes: hintsWasm } };
const hintsJs = Buffer.from(stamp(readFileSync(path.join(programDir, "ballsort_hints.js"), "utf8"), { HINTS_WASM: hints.wasm.name }));
hints.js = { name: `ballsort_hints.${hashOf(hintsJs).slice(0, 12)}.js`, bytes: hintsJs };
const programs = [program.js, program.wasm, hints.js, hints.wasm];
const keep = new Set(programs.map((p) => p.name));
for (const file of readdirSync(siteDir)) {
  const base = file.replace(/\.(br|gz)$/, "");
  const stale = /^ballsort(_hints)?\.([0-9a-f]+\.)?(js|wasm)$/.test(base) && !keep.has(base);
  if (stale) rmSync(path.join(siteDir, file));
}
for (const { name, bytes } of programs) writeFileSync(path.join(siteDir, name), bytes);

const pageStatic = staticFiles.filter((f) => f !== "index.html");
for (const file of pageStatic) copyFileSync(path.join(pageDir, file), path.join(siteDir, file));
writeFileSync(path.join(siteDir, "index.html"),
  stamp(readFileSync(path.join(pageDir, "index.html"), "utf8"),
        { BALLSORT_JS: program.js.name, BALLSORT_WASM: program.wasm.name, WASM_BYTES: String(program.wasm.bytes.length),
          HINTS_JS: hints.js.name }));

// The service worker: its cache name changes exactly when a file it caches (or itself) does.
const cached = ["index.html", ...pageStatic, ...programs.map((p) => p.name)];
const digest = createHash("sha256");
for (const file of cached) digest.update(hashOf(readFileSync(path.join(siteDir, file))));
const workerTemplate = readFileSync(path.join(pageDir, "sw.js"), "utf8");
digest.update(hashOf(workerTemplate));
writeFileSync(path.join(siteDir, "sw.js"),
  stamp(workerTemplate, {
    BUILD_ID: digest.digest("hex").slice(0, 16),
    CACHED_FILES: cached.filter((f) => f !== "index.html").map((f) => `  "./${f}",\n`).join(""),
    IMMUTABLE_FILES: programs.map((p) => p.name).map((f) => `  "./${f}",\n`).join(""),
  }));

// Compressed copies. PNGs are compressed already.
for (const file of [...cached, "sw.js"]) {
  if (file.endsWith(".png")) continue;
  const full = path.join(siteDir, file);
  const bytes = readFileSync(full);
  const br = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: quality,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_MODE]: file.endsWith(".wasm") ? zlib.constants.BROTLI_MODE_GENERIC : zlib.constants.BROTLI_MODE_TEXT,
    },
  });
  writeFileSync(full + ".br", br);
  writeFileSync(full + ".gz", zlib.gzipSync(bytes, { level: 9 }));
}
const total = readdirSync(siteDir).filter((f) => f.endsWith(".br")).reduce((n, f) => n + statSync(path.join(siteDir, f)).size, 0);
console.log(`site folder ${siteDir}: ${program.wasm.name}, ${Math.round(total / 1024)} KB as brotli`);
