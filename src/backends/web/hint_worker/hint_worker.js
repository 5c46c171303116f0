// The hint worker's side of the page's messages (placed before the program's own start-up code).
// The page sends { id, board, timeMs, states } (board: Int32Array, as ballsort_hint_solve reads it)
// and gets { id, proven, moves } back (moves: Int32Array of from, to pairs), one answer per request,
// in the order asked. { ready: true } says the program is running; { failed } that it cannot run,
// and the page then searches in its frames instead.
"use strict";
// The program's file carries a hash of its content in its name (web/build_site.mjs fills it in).
var HINTS_WASM_FILE = "@HINTS_WASM@";
Module.locateFile = function (file) { return /\.wasm$/.test(file) ? HINTS_WASM_FILE : file; };
Module.print = function (text) { console.info(text); };
Module.printErr = function (text) { console.error(text); };
Module.onRuntimeInitialized = function () { postMessage({ ready: true }); };
Module.onAbort = function (what) { postMessage({ failed: String(what) }); };

self.onmessage = function (event) {
  var request = event.data;
  var cells = request.board;
  var at = Module._malloc(Math.max(1, cells.length) * 4);
  HEAP32.set(cells, at >> 2);
  var started = performance.now();
  var out = Module._ballsort_hint_solve(at, cells.length, request.timeMs, request.states) >> 2;
  var searchMs = performance.now() - started;
  Module._free(at);
  var count = HEAP32[out + 1];
  postMessage({ id: request.id, proven: HEAP32[out] === 1, moves: HEAP32.slice(out + 2, out + 2 + 2 * count), searchMs: searchMs });
};
