#!/usr/bin/env python3
"""./x analytics: the level funnel a designer reads, from a local ClickHouse filled by real sessions.

Starts a ClickHouse server on loopback (data under build/analytics/clickhouse, a free port, stopped
on exit), creates tools/analytics/schema.sql, plays N whole-game sessions headless through the
game's real analytics queue and upload (ballsort-sim --autoplay 0-K --services ... --data-dir ...,
one fresh install each), and prints from SQL: players per 10-level step with the share kept, the
median and 90th percentile of "time" per level beside its proven shortest solution (report.csv),
and the levels where most players stop. Writes build/analytics/funnel.svg.

Synthetic players leave at each level with a chance that grows with its shortest solution, so the
sessions end at different levels the way longer puzzles lose players. Each plays at a pace of its
own (ballsort-sim --think: a pause of game time before each move, the median player's 0.4 s), so
the players' times of a level spread as real players' do.

usage: funnel.py --sim PATH [--sessions N] [--seed S] [--jobs J] [--out DIR]
"""
import argparse
import concurrent.futures
import csv
import json
import math
import os
import random
import shutil
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import local_clickhouse  # noqa: E402

LEVELS = 600


def shortest_solutions():
    with open(os.path.join(ROOT, "assets", "levels", "report.csv")) as f:
        return {int(r["level"]): (int(r["solution_length"]), r["proven_shortest"] == "yes") for r in csv.DictReader(f)}


def session_lengths(count, seed, solutions):
    rng = random.Random(seed)
    lengths = []
    for _ in range(count):
        level = 0
        while level < LEVELS - 1 and rng.random() >= 0.004 * solutions[level][0]:
            level += 1
        lengths.append(level)  # plays levels 0..level
    return lengths


def paces(count, seed):
    """Seconds each session thinks before a move: log-normal around 0.4 s, from 0.1 s to 3 s."""
    rng = random.Random("pace %d" % seed)  # apart from the lengths' draws, which stay as they were
    return [round(min(3.0, max(0.1, rng.lognormvariate(math.log(0.4), 0.6))), 3) for _ in range(count)]


def play(sim, services, folder, session, last, think):
    data = os.path.join(folder, "sessions", str(session))
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    r = subprocess.run([sim, "--autoplay", "0-%d" % last, "--seed", str(session + 1), "--think", str(think),
                        "--services", services, "--data-dir", data], capture_output=True, text=True)
    shutil.rmtree(data, ignore_errors=True)
    return session, r.returncode, (r.stderr.strip().splitlines() or [""])[-1]


def rows(server, sql):
    out = local_clickhouse.request(server, sql + " FORMAT JSONEachRow")
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def svg(players, times, path):
    width, height, left, top, panel = 960, 560, 60, 30, 220
    last = max([l for l in players] + [1])
    most = max(players.values() or [1])
    slowest = max([t for t in times.values()] + [1.0])
    x = lambda level: left + (width - left - 20) * level / max(last, 1)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="12">'
             % (width, height), '<rect width="100%" height="100%" fill="white"/>',
             '<text x="%d" y="20" font-size="14">Players who finished each level (of %d)</text>' % (left, most)]
    bar = max((width - left - 20) / (last + 1), 1)
    for level, count in sorted(players.items()):
        h = panel * count / most
        parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#4a7bd0"/>'
                     % (x(level), top + panel - h, bar, h))
    y2 = top + panel + 60
    parts.append('<text x="%d" y="%d" font-size="14">Median time per level (s, longest %.1f)</text>'
                 % (left, y2 - 10, slowest))
    points = " ".join("%.1f,%.1f" % (x(l) + bar / 2, y2 + panel - panel * t / slowest) for l, t in sorted(times.items()))
    parts.append('<polyline fill="none" stroke="#d0604a" stroke-width="1.5" points="%s"/>' % points)
    for base in (top + panel, y2 + panel):
        parts.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="black"/>' % (left, base, width - 20, base))
        for level in range(0, last + 1, max(10, (last // 10) // 10 * 10 or 10)):
            parts.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x(level), base + 15, level))
    parts.append('<text x="%d" y="%d" text-anchor="middle">level</text>' % (width // 2, height - 5))
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def report(server, solutions, out):
    finished = "event LIKE 'level_finish_%' AND level IS NOT NULL"
    players = {r["level"]: int(r["players"]) for r in rows(
        server, "SELECT level, uniqExact(install_id) AS players FROM ballsort.events FINAL WHERE %s "
                "GROUP BY level ORDER BY level" % finished)}
    installs = int(rows(server, "SELECT uniqExact(install_id) AS n FROM ballsort.events FINAL")[0]["n"])
    print("players: %d installs; finished each step of 10 levels (share kept from the step before):" % installs)
    previous = installs
    for level in range(0, LEVELS, 10):
        count = players.get(level, 0)
        if count == 0 and previous == 0:
            break
        print("  level %3d: %4d players  %5.1f%% kept" % (level, count, 100.0 * count / previous if previous else 0))
        previous = count
    print('"time" per level: median and p90 (s) beside the proven shortest solution (moves):')
    times = {}
    for r in rows(server, "SELECT level, quantileExact(0.5)(time) AS median, quantileExact(0.9)(time) AS p90, "
                          "count() AS n FROM ballsort.events FINAL WHERE %s GROUP BY level ORDER BY level" % finished):
        level = r["level"]
        times[level] = r["median"]
        moves, proven = solutions.get(level, (0, False))
        print("  level %3d: median %6.2f  p90 %6.2f  (%3d players)  shortest %2d moves%s"
              % (level, r["median"], r["p90"], int(r["n"]), moves, "" if proven else " (not proven)"))
    print("levels where most players stop (the level after their last finished one):")
    for r in rows(server, "SELECT last + 1 AS stop, count() AS players FROM (SELECT install_id, max(level) AS last "
                          "FROM ballsort.events FINAL WHERE %s GROUP BY install_id) GROUP BY stop "
                          "ORDER BY players DESC, stop LIMIT 10" % finished):
        stop = int(r["stop"])
        moves = solutions.get(stop, (0, False))[0]
        print("  level %3d: %3d players stop%s" % (stop, int(r["players"]),
                                                  "  (shortest %d moves)" % moves if stop < LEVELS else " (all finished)"))
    path = os.path.join(out, "funnel.svg")
    svg(players, times, path)
    print("picture: %s" % os.path.relpath(path, ROOT))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", required=True)
    parser.add_argument("--sessions", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "analytics"))
    args = parser.parse_args()
    if args.sessions < 1:
        parser.error("--sessions needs at least 1")
    out = os.path.abspath(args.out)
    server = os.path.join(out, "clickhouse")
    shutil.rmtree(server, ignore_errors=True)
    os.makedirs(out, exist_ok=True)
    # A Ctrl-C or kill still stops the server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        url = local_clickhouse.start(server)
        local_clickhouse.apply_schema(server, os.path.join(HERE, "schema.sql"))
        services = os.path.join(out, "services.json")
        with open(services, "w") as f:
            json.dump({"analytics_upload_url": url, "analytics_user": "game", "analytics_batch_size": 200}, f)
        os.environ["BALLSORT_ANALYTICS_PASSWORD"] = local_clickhouse.read(server, "password")
        solutions = shortest_solutions()
        lengths = session_lengths(args.sessions, args.seed, solutions)
        thinks = paces(args.sessions, args.seed)
        print("analytics: ClickHouse at %s; playing %d sessions of 1 to %d levels (%d levels in all), "
              "%.1f to %.1f s before each move" % (url, args.sessions, max(lengths) + 1, sum(lengths) + len(lengths),
                                                   min(thinks), max(thinks)), flush=True)
        failed = 0
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for session, status, last_line in pool.map(lambda s: play(args.sim, services, out, s, lengths[s], thinks[s]),
                                                         range(len(lengths))):
                if status != 0:
                    failed += 1
                    print("session %d failed (%d): %s" % (session, status, last_line), file=sys.stderr)
        report(server, solutions, out)
        return 1 if failed else 0
    finally:
        local_clickhouse.stop(server)


if __name__ == "__main__":
    sys.exit(main())
