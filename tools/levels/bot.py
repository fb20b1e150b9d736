#!/usr/bin/env python3
"""A greedy player that checks levels are clearable within their shots.

Run from the repository root after building:
    python3 tools/levels/bot.py 13 14 15 --seeds 1 2 3
    python3 tools/levels/bot.py data/LevelData/Hard/LevelData_4.csv --jobs 4
A level is a main level's number or the path of a level file.
Each turn it replays the shots so far through `plinkwhirl sim` with every angle of a fan added,
keeps the angle that scores most (a clear beats everything) and, when no angle pops a thing,
tries the fan again after a swap; among shots that pop nothing it keeps the one that lands by
most bubbles of its colour. It prints one line per game and a clear rate per level.
PLINKWHIRL names another build of the game (a release build plays several times faster).
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import threading

SIM = os.environ.get("PLINKWHIRL", os.path.join("build", "plinkwhirl"))
FAN = list(range(-72, 73, 8))  # flatter shots than this are not taken by the shooter


def kin(report, cell):
    """How many bubbles of the landed colour touch the landed cell: a shot that pops nothing
    is best placed where the next one of its colour will."""
    colours = {int(i): code[5] for i, code in (entry.split(":") for entry in report["board"])
               if code[1:3] in ("-1", "02")}
    if cell is None or cell not in colours:
        return 0
    row, col, p = cell // 11, cell % 11, (cell // 11) % 2
    around = [(row, col - 1), (row, col + 1), (row + 1, col + p - 1), (row + 1, col + p),
              (row - 1, col + p - 1), (row - 1, col + p)]
    return sum(colours.get(r * 11 + c) == colours[cell] for r, c in around if 0 <= c < 11)


def level_file(level):
    """The file of a main level given by number, or the level file given by path."""
    if level.isdigit():
        return os.path.join("data", "LevelData", f"LevelData_{level}.csv")
    return level


class Game:
    def __init__(self, level, seed, pool):
        self.file = level_file(level)
        self.level, self.seed, self.pool = level, seed, pool
        self.cache = {}  # shot list -> report; the swap retry and the chosen turn reuse runs

    def run(self, shots):
        key = ";".join(map(str, shots))
        if key not in self.cache:
            self.cache[key] = self.sim(key)
        return self.cache[key]

    def sim(self, shots):
        out = subprocess.run([SIM, "sim", "--level", self.file, "--seed", str(self.seed),
                              "--shots", shots],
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
            landed = report["result"] != "playing" or last.get("landed") is not None
            key = (report["result"] == "cleared", landed, report["score"],
                   last.get("popped", 0) + last.get("dropped", 0), kin(report, last.get("landed")),
                   -abs(float(tried[-1])))
            scored.append((key, tried, report))
        return max(scored, key=lambda s: s[0])

    def play(self):
        shots, report = [], self.run([])
        start = report["score"]
        while report["result"] == "playing":
            key, tried, report = self.best(shots, [])
            if key[2] == start and not key[0]:  # nothing scored: see whether the other colour does
                swapped = self.best(shots, ["swap"])
                if swapped[0] > key:
                    key, tried, report = swapped
            shots, start = tried, report["score"]
        return report, shots


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="+", help="level numbers or level file paths")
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
            stars = sum(report["turns"][-1]["stars"]) if report["turns"] else 0
            print(f"level {game.level} seed {game.seed}: {report['result']} score "
                  f"{report['score']} stars {stars} shots used {aimed} left "
                  f"{report['shotsLeft']}: {';'.join(map(str, shots))}", flush=True)

    # A few games at a time, so that results come in as the run goes.
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs // 5)) as outer:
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
