// The fewest moves that finish a board, found by a breadth-first search over board states; the
// early levels are small enough for it. A board is a list of buckets, each its colour ids from the
// bottom up; a move takes the top ball of one bucket to another bucket with room. The board is
// finished when every bucket is empty or holds `capacity` balls of one colour.

const finished = (board, capacity) =>
  board.every((b) => b.length === 0 || (b.length === capacity && b.every((c) => c === b[0])));

export function applyMove(board, [from, to]) {
  const next = board.map((b) => b.slice());
  next[to].push(next[from].pop());
  return next;
}

// Every ball above the bottom run of its bucket has to move at least once: a lower bound on the
// moves left, which keeps the search a shortest-first one (A*) while it looks at far fewer boards.
function movesLeftAtLeast(board) {
  let n = 0;
  for (const b of board) {
    let run = 0;
    while (run < b.length && b[run] === b[0]) ++run;
    n += b.length - run;
  }
  return n;
}

// The fewest moves, as [from, to] bucket indexes; throws when the board cannot be finished within
// `maxStates` explored boards.
export function solveBoard(board, { capacity = 4, maxStates = 200000 } = {}) {
  // Boards that differ only in the order of their buckets are as far from the end: one entry each.
  const key = (b) => b.map((x) => String.fromCharCode(...x.map((c) => c + 48))).sort().join("|");
  const open = [];  // open[f]: boards whose moves so far plus the bound is f
  const push = (node) => (open[node.f] ||= []).push(node);
  const best = new Map([[key(board), 0]]);
  push({ state: board, parent: null, move: null, g: 0, f: movesLeftAtLeast(board) });
  for (let f = 0; f < open.length; ++f) {
    while (open[f]?.length) {
      const node = open[f].pop();
      const state = node.state;
      if (node.g > best.get(key(state))) continue;  // reached more cheaply since
      if (finished(state, capacity)) {
        const moves = [];
        for (let n = node; n.move; n = n.parent) moves.unshift(n.move);
        return moves;
      }
      for (let from = 0; from < state.length; ++from) {
        const source = state[from];
        if (source.length === 0 || finished([source], capacity)) continue;  // nothing to take, or done
        const oneColour = source.every((c) => c === source[0]);
        let triedEmpty = false;
        for (let to = 0; to < state.length; ++to) {
          if (to === from || state[to].length >= capacity) continue;
          // Empty buckets are alike, and a bucket of one colour gains nothing by moving into one.
          if (state[to].length === 0 && (triedEmpty || oneColour)) continue;
          if (state[to].length === 0) triedEmpty = true;
          const after = applyMove(state, [from, to]);
          const k = key(after);
          const g = node.g + 1;
          if (best.has(k) && best.get(k) <= g) continue;
          best.set(k, g);
          if (best.size > maxStates) throw new Error(`no solution within ${maxStates} boards`);
          push({ state: after, parent: node, move: [from, to], g, f: g + movesLeftAtLeast(after) });
        }
      }
    }
  }
  throw new Error("the board cannot be finished");
}
