#!/usr/bin/env python3
"""A greedy player that checks levels are clearable within their shots.

Run from the repository root after building:
    python3 tools/levels/bot.py 13 14 15 --seeds 1 2 3
Each turn it replays the shots so far through `plinkwhirl sim` with every angle of a fan added,
keeps the angle that scores most (a clear beats everything) and, when no angle pops a thing,
tries the fan again after a swap. It prints one line per game and a clear rate per level.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import threading

SIM = os.path.join("build", "plinkwhirl")
FAN = [a for a in range(-80, 81, 8) if a]  # straight up is rarely worth a shot of its own


class Game:
    def __init__(self, level, seed, pool):
        self.file = os.path.join("data", "LevelData", f"LevelData_{level}.csv")
        self.level, self.seed, self.pool = level, seed, pool

    def run(self, shots):
        out = subprocess.run([SIM, "sim", "--level", self.file, "--seed", str(self.seed),
                              "--shots", ";".join(map(str, shots))],
                             capture_output=True, text=True, check=False)
        if out.returncode != 0:
            raise RuntimeError(f"level {self.level}: sim failed: {out.stderr.strip()[-300:]}")
        return json.loads(out.stdout)

    def best(self, shots, prefix):
        """The best (key, shots, report) among the fan after the given prefix."""
        tries = [shots + prefix + [a] for a in FAN]
        reports = self.pool.map(self.run, tries)
        scored = []
        for tried, report in zip(tries, reports):
            last = report["turns"][-1] if report["turns"] else {}
            key = (report["result"] == "cleared", report["score"],
                   last.get("popped", 0) + last.get("dropped", 0), -abs(float(tried[-1])))
            scored.append((key, tried, report))
        return max(scored, key=lambda s: s[0])

    def play(self):
        shots, report = [], self.run([])
        start = report["score"]
        while report["result"] == "playing":
            key, tried, report = self.best(shots, [])
            if key[1] == start and not key[0]:  # nothing scored: see whether the other colour does
                swapped = self.best(shots, ["swap"])
                if swapped[0] > key:
                    key, tried, report = swapped
            shots, start = tried, report["score"]
        return report, shots


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", type=int, nargs="+")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
    games = [Game(level, seed, pool) for level in args.levels for seed in args.seeds]
    results = {}
    lock = threading.Lock()

    def play(game):
        report, shots = game.play()
        aimed = sum(1 for s in shots if s != "swap")
        with lock:
            results.setdefault(game.level, []).append(report)
            print(f"level {game.level} seed {game.seed}: {report['result']} score "
                  f"{report['score']} shots used {aimed} left {report['shotsLeft']}: {';'.join(map(str, shots))}",
                  flush=True)

    with concurrent.futures.ThreadPoolExecutor(len(games)) as outer:
        for future in [outer.submit(play, g) for g in games]:
            future.result()
    for level in args.levels:
        reports = results[level]
        cleared = sum(r["result"] == "cleared" for r in reports)
        print(f"level {level}: cleared {cleared}/{len(reports)}, median score "
              f"{statistics.median(r['score'] for r in reports):.0f}, median shots left "
              f"{statistics.median(r['shotsLeft'] for r in reports):.0f}")


if __name__ == "__main__":
    main()
