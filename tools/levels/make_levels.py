#!/usr/bin/env python3
"""Turns the level pictures below into the shipped level files.

Run by hand from the repository root after changing a picture; the output is committed:
    python3 tools/levels/make_levels.py
It writes data/LevelData/LevelData_<n>.csv, data/LevelData/LevelSummary_<count>.csv,
data/LevelCount.txt and the daily mission levels of daily_levels.py as
data/LevelData/<folder>/LevelData_<n>.csv (not in the summary or the count), and refuses a
picture with a floating bubble (one the roof does not hold).

A picture is the honeycomb as it looks: one text line per board row, cells two characters
apart, odd rows shifted right by one character. '.' is an empty cell, r y g s b p the colours
red yellow green sky blue pink, and a level's own upper-case letters its duet bubbles.
Bubbles without colour have their own letters:
    o stone    i iron    @ black hole    c cloud (holds up what touches it)
What lies on a bubble is the mark in the gap right after it ("r- b*" is a chained red and an
iced blue); web and ice may also lie on stone or iron, nothing on a black hole or a cloud:
    - chain        = chain lock   ~ glue         # web          * ice
    1..9 counter   ! lightning    | curtain      ? mask         % morph
    & morph bomb   + glue bomb    $ colour bomb  ^ UFO
and the stacked kinds, peeled one layer at a time:
    ( chain over glue    ) chain lock over glue    { ice over glue    } web over glue
    < web over chain     > web over chain lock     [ ice over chain   ] ice over chain lock
"""

import math
import os
import sys

from daily_levels import DAILY

WIDTH, HEIGHT = 11, 64
COLOURS = "rygsbp"  # colour numbers 0..5
BARE = {"o": 0, "i": 1, "@": 3, "c": 4}  # layer-0 kinds without colour
MARKS = {"-": 0, "=": 1, "~": 2, "#": 3, "*": 4, "!": 14, "(": 15, ")": 16, "{": 17, "}": 18,
         "<": 19, ">": 20, "[": 21, "]": 22, "|": 23, "?": 24, "%": 25, "&": 26, "+": 27,
         "$": 28, "^": 29, **{str(d): d + 4 for d in range(1, 10)}}  # layer-1 kinds
ON_BARE = {"#", "*"}  # the marks a stone or iron may carry
COLUMNS = ["LEVEL", "CELL", "BUBBLE_COUNT", "BUBBLE_COLOR", "LEVEL_DIFFICULTY", "STAR_SCORE_0",
           "STAR_SCORE_1", "STAR_SCORE_2", "STAR_MAX", "REWARD_COIN", "REWARD_ITEM", "ITEM",
           "GROUP_COLOR", "MATCH_RATE", "GRID_X", "GRID_Y"]

# shots: BUBBLE_COUNT; duets: letter -> (colour, second colour); opening: BUBBLE_COLOR digits;
# par: the median score of tools/levels/bot.py, which the star scores follow when it is given.
LEVELS = [
    dict(shots=25, items="OOXXO", picture="""
r r r y y b y y r r r
 r r y y b b y y r r
r r y y b b b y y r r
 y y y b b b b y y y
"""),
    dict(shots=24, items="OOXXO", picture="""
r g g s s s s s g g r
 r g g s s s s g g r
r r g g s s s g g r r
 r r g g s s g g r r
. r r g g s g g r r .
"""),
    dict(shots=26, coin=30, picture="""
s p p p s s s p p p s
 p r r p s s p r r p
p r r r p y p r r r p
 s r r p y y p r r s
. s r r s y s r r s .
 . s r s y y s r s .
. . s s s y s s s . .
 . . . s y y s . . .
. . . . s p s . . . .
"""),
    dict(shots=22, picture="""
b b b b y y y b b b b
 . . . . y y . . . .
. . . . y y y . . . .
 . . . g g g g . . .
. . r r g g g r r . .
 . r r b b b b r r .
. r r b b b b b r r .
 . r g g b b g g r .
. . g g . . . g g . .
"""),
    dict(shots=26, duets={"A": (0, 1), "B": (2, 4)}, picture="""
r r r y y y y y r r r
 r r y y y y y y r r
g g y y b b b y y g g
 g g g b b b b g g g
b b g g g g g g g b b
 b b b g g g g b b b
. . y y y g y y y . .
"""),
    dict(shots=24, coin=50, opening="3141", picture="""
r r r b b b b b r r r
 r r b b y y b b r r
y y r r y y y r r y y
 y y r r b b r r y y
. b b y y s y y b b .
 . b b y s s y b b .
. . s s s . s s s . .
"""),
    dict(shots=28, picture="""
p p p p b b b p p p p
 g g p p b b p p g g
r g g p p b p p g g r
 r r g g p p g g r r
s r r g g b g g r r s
 s s r r b b r r s s
. s s r r b r r s s .
 . . s s b b s s . .
. . . s s b s s . . .
 . . . . b b . . . .
"""),
    dict(shots=26, item="x0100", picture="""
g g g y y y y y g g g
 . y y . . . . y y .
. . y . . . . . y . .
 . s s s . . s s s .
. s b b s . s b b s .
 r s b b r r b b s r
r r s s r . r s s r r
 r r s r . . r s r r
. g g g . . . g g g .
"""),
    dict(shots=28, difficulty=1, coin=80, duets={"C": (3, 5), "D": (1, 4)}, picture="""
b b b b p p p b b b b
 s s C C p p C C s s
s s y y C p C y y s s
 y y D D y y D D y y
b y y D D p D D y y b
 b b y y p p y y b b
g b b s s p s s b b g
 g g s s C C s s g g
. g g C s s s C g g .
"""),
    dict(shots=32, picture="""
r r r y y y y y r r r
 r r y y g g y y r r
s r r y y g y y r r s
 s s r r g g r r s s
b s s r r p r r s s b
 b b s s p p s s b b
g b b s s p s s b b g
 g g b b p p b b g g
y g g b b r b b g g y
 y y g g r r g g y y
. y y g g r g g y y .
"""),
    dict(shots=30, duets={"E": (5, 1), "F": (2, 3)}, picture="""
g g g s s s s s g g g
 g s s p p p p s s g
s s p p E y E p p s s
 s p E y y y y E p s
. p p y y F y y p p .
 . p E y F F y E p .
. . p p y F y p p . .
 . . p p b b p p . .
. . . . b b b . . . .
 . . . r r r r . . .
. . . r r b r r . . .
 . . . r b b r . . .
"""),
    dict(shots=30, difficulty=1, picture="""
b b . b b . b b . b b
 b r b . b b . b r b
y r r y y b y y r r y
 y r g g y y g g r y
s y g g s p s g g y s
 s y g s p p s g y s
p s y s p r p s y s p
 p s y p r r p y s p
. p s y p r p y s p .
 . p s y y y y s p .
. . p p s s s p p . .
"""),
    # From here on each level brings in one special kind.
    dict(shots=26, par=3300, picture="""
g g y y y o y y y g g
 r y r y o o y r y r
r b o g g g g g o b r
 b r y y b b y y r b
b y g o b b b o g y b
 y r . y g g y . r y
"""),
    dict(shots=26, par=3700, coin=40, picture="""
r y y y g g g y y y r
 r i y y g g y y i r
y r i r r r r r i r y
 b y y i b b i y y b
b y g g i b i g g y b
 b y r b g g b r y b
. b r . . . . . r b .
"""),
    dict(shots=15, par=2650, picture="""
y y y y b b b y y y y
 y b . . b b . . b y
g b . . . g . . . b g
 g . c . . . . c . g
. g g g . . . g g g .
 r r b b . . b b r r
. r r b . . . b r r .
"""),
    dict(shots=24, par=2750, picture="""
g g g g g y g g g g g
 b b y y b b y y b b
b b @ b r b r b @ b b
 r r b b r r b b r r
b b r @ b g b @ r b b
 b r . b r r b . r b
"""),
    dict(shots=24, par=3850, item="x1000", picture="""
y b b b b y b b b b y
 y-y b g g-g-g b y y-
r r y y b g b y y r r
 b-r-r g b b g r r-b-
b g g r y y y r g g b
 g g b b r r b b g g
"""),
    dict(shots=22, par=4300, difficulty=1, picture="""
r r r y y y y y r r r
 r r=g g r r g g r=r
g y y=g r r r g y=y g
 y b r=b b b b r=b y
y y r y=g b g y=r y y
 r r g g r r g g r r
. r g . . . . . g r .
"""),
    dict(shots=20, par=3400, picture="""
r r y y g g g y y r r
 r g r~b~b b b~r~g r
r g g g y~y y~g g g r
 g~b y r y y r y b g~
r y b r r~g r~r b y r
 r g b r b b r b g r
"""),
    dict(shots=26, par=3600, coin=60, picture="""
g g g g b b b g g g g
 r r g b r r b g r r
r b b y g b#g y b b r
 r g b g y#y#g b g r
r y r b b r b b r y r
 b r r y r r y r r b
"""),
    dict(shots=22, par=4800, picture="""
s s r r y y y r r s s
 s r r s y y s r r s
s s y*y r r r y y*s s
 r r r*y r r y r*r r
r r y y s*s s*y y r r
 y s s r s s r s s y
. . s s . . . s s . .
"""),
    dict(shots=22, par=3350, picture="""
b b b r g g g r b b b
 b y g r g g r g y b
r b g r b7y b7r g b r
 r r y9y b b y y9r r
r g b y y8b y8y b g r
 g g b b g g b b g g
"""),
    dict(shots=22, par=4450, item="x0010", picture="""
p r r r r s r r r r p
 p p p p y y p p p p
y s s s r!r r!s s s y
 p p s y p p y s p p
p y s y y!p y!y s y p
 p r r y p p y r r p
. r r . . . . . r r .
"""),
    dict(shots=40, par=5300, difficulty=1, coin=100, picture="""
r y y y y g)y y y y r
 b y(b b r r b b y(b
r b{g y g<r g<y g b{r
 b g y y[r r y[y g b
r g}g b y g]y b g g}r
 r g y b>r r b>y g r
. r b . . . . . b r .
"""),
    dict(shots=22, par=3100, picture="""
g p p p g g g p p p g
 g s s s g g s s s g
g p s|s p p p s s|p g
 s p p g|g g g|p p s
g g g p p|g p|p g g g
 g g s g s s g s g g
"""),
    dict(shots=32, par=4000, difficulty=1, picture="""
y y y y y r y y y y y
 b r r r b?b?r r r b
b r r y y b y y r r b
 y y y?r r r r y?y y
b b b b y b y b b b b
 y y b y?r r y?b y y
"""),
    dict(shots=22, par=3650, item="x0100", picture="""
b b g g y y y g g b b
 b b b g y%y%g b b b
g g y%g b b b g y%g g
 g b y y g g y y b g
g g y g y%g y%g y g g
 y b b g b b g b b y
"""),
    dict(shots=30, par=3400, picture="""
r g r r r s r r r g r
 r g s g g g g s g r
r s s s s&g s&s s s r
 g r r r s s r r r g
s s s r r&g r&r s s s
 s s g s g g s g s s
"""),
    dict(shots=24, par=3500, picture="""
b b b b y b y b b b b
 b y p y p p y p y b
p p b p y+p y+p b p p
 p p b p b b p b p p
b b p b y+b y+b p b b
 y b y y b b y y b y
"""),
    dict(shots=20, par=4100, coin=80, picture="""
g g g s s r s s g g g
 g g r g g g g r g g
r r s r r$g r$r s r r
 r r g g s s g g r r
r g g g s$s s$g g g r
 s s s r r r r s s s
. . s s . . . s s . .
"""),
    dict(shots=20, par=4150, difficulty=1, item="x0001", picture="""
b b b b y y y b b b b
 y b r r y y r r b y
y y r^b g g g b r^y y
 r r y b y^y^b y r r
g b g g g y g g g b g
 b g y y r r y y g b
. b b . . . . . b b .
"""),
]


def decode(picture, duets):
    """The board as rows of (cell, mark) pairs, WIDTH per row; the mark is " " for none."""
    rows = []
    for r, line in enumerate(picture.strip("\n").split("\n")):
        offset = r % 2
        if line[:offset].strip():
            sys.exit(f"row {r}: cells must stand two characters apart: '{line}'")
        cells = list(zip(line[offset::2], line[offset + 1::2].ljust(WIDTH)))
        if len(cells) > WIDTH:
            sys.exit(f"row {r}: {len(cells)} cells, more than {WIDTH}")
        for c, (cell, mark) in enumerate(cells):
            if cell != "." and cell not in COLOURS and cell not in duets and cell not in BARE:
                sys.exit(f"row {r}: unknown cell '{cell}'")
            if mark != " " and mark not in MARKS:
                sys.exit(f"row {r}, column {c}: unknown mark '{mark}'")
            bare = cell in BARE and (cell in "@c" or mark not in ON_BARE)
            if mark != " " and (cell == "." or bare):
                sys.exit(f"row {r}, column {c}: '{cell}' cannot carry '{mark}'")
        rows.append(cells + [(".", " ")] * (WIDTH - len(cells)))
    return rows


def neighbours(r, c):
    p = r % 2
    for dr, dc in ((0, -1), (0, 1), (1, p - 1), (1, p), (-1, p - 1), (-1, p)):
        if 0 <= r + dr and 0 <= c + dc < WIDTH:
            yield r + dr, c + dc


def check_held(rows, name):
    """Every bubble must hang from the roof or a cloud through its neighbours, and every cloud
    must touch a bubble (a lone cloud drops at the first turn)."""
    filled = {(r, c) for r, row in enumerate(rows) for c, (x, _) in enumerate(row) if x != "."}
    clouds = {(r, c) for r, c in filled if rows[r][c][0] == "c"}
    lone = [rc for rc in clouds if not any(nb in filled for nb in neighbours(*rc))]
    if lone:
        sys.exit(f"{name}: clouds without a neighbour at (row, column) {sorted(lone)}")
    held = {(0, c) for c in range(WIDTH) if (0, c) in filled} | clouds
    todo = list(held)
    while todo:
        for rc in neighbours(*todo.pop()):
            if rc in filled and rc not in held:
                held.add(rc)
                todo.append(rc)
    loose = sorted(filled - held)
    if loose:
        sys.exit(f"{name}: bubbles nothing holds at (row, column) {loose}")


def check_mirrored(rows, name):
    """Boards are drawn mirror-symmetric; an odd row mirrors columns 0..9 (column 10 sticks out)."""
    for r, row in enumerate(rows):
        last = WIDTH - 1 - r % 2
        odd = [c for c in range(last + 1) if row[c] != row[last - c]]
        if odd or (r % 2 and row[WIDTH - 1][0] != "."):
            print(f"{name}: row {r} is not mirror-symmetric", file=sys.stderr)


def code(cell, duets):
    """The seven-character cell code of a (cell, mark) pair."""
    x, mark = cell
    if x == ".":
        return "X-1-10x"
    top = MARKS.get(mark, -1)
    if x in BARE:
        return f"O{BARE[x]:02d}{top:02d}0x"
    if x in duets:
        first, second = duets[x]
        return f"O02{top:02d}{first}{second}"
    return f"O-1{top:02d}{COLOURS.index(x)}x"


def round_to(value, step=50):
    return int(math.ceil(value / step) * step)


def stars(bubbles, shots):
    """Star scores: a pop of three pays 10 a bubble, a drop 100, a spare shot 500 at the clear.
    One star comes from popping most of the board; two need some drops or spare shots; three
    need a good share of drops as well."""
    spare = max(shots - bubbles / 3, 0)  # shots left when every shot pops about three
    first = round_to(bubbles * 8)
    second = round_to(bubbles * 25 + spare * 150)
    third = round_to(bubbles * 45 + spare * 300)
    return first, second, third, round_to(third * 1.35, 100)


def par_stars(par):
    """Star scores from what the greedy bot scores: it sees every angle's outcome, so a decent
    player reaches the third star a little below its score."""
    first, second, third = (round_to(par * k) for k in (0.35, 0.6, 0.85))
    return first, second, third, round_to(par * 1.15, 100)


def level_row(n, level, name=None, colour_count=None):
    """The file's values; name is how messages call the level, colour_count the number of
    colours it must have (any of 3..6 when none)."""
    name = name or f"level {n}"
    duets = level.get("duets", {})
    rows = decode(level["picture"], duets)
    check_held(rows, name)
    check_mirrored(rows, name)
    colours = {i for r in rows for x, _ in r if x in COLOURS or x in duets
               for i in ((COLOURS.index(x),) if x in COLOURS else duets[x])}
    wanted = (colour_count,) if colour_count else range(3, 7)
    if len(colours) not in wanted:
        sys.exit(f"{name}: {len(colours)} colours, not {colour_count or '3..6'}")
    bubbles = sum(x != "." for r in rows for x, _ in r)
    board = rows + [[(".", " ")] * WIDTH] * (HEIGHT - len(rows))
    coin, item = level.get("coin", 0), level.get("item", "x0000")
    values = {
        "LEVEL": n,
        "CELL": ";".join(code(x, duets) for r in board for x in r),
        "BUBBLE_COUNT": level["shots"],
        "BUBBLE_COLOR": "x" + level.get("opening", ""),
        "LEVEL_DIFFICULTY": level.get("difficulty", 0),
        "REWARD_COIN": coin,
        "REWARD_ITEM": item,
        "ITEM": level.get("items", "OOOOO"),
        "GROUP_COLOR": len(colours),
        "MATCH_RATE": 0.5,
        "GRID_X": WIDTH,
        "GRID_Y": HEIGHT,
    }
    scores = par_stars(level["par"]) if "par" in level else stars(bubbles, level["shots"])
    for k, score in enumerate(scores):
        values[f"STAR_SCORE_{k}" if k < 3 else "STAR_MAX"] = score
    print(f"{name}: {bubbles} bubbles, {len(colours)} colours, {level['shots']} shots, "
          f"stars {[values[f'STAR_SCORE_{k}'] for k in range(3)]} max {values['STAR_MAX']}")
    return values


def write_level(folder, n, values):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"LevelData_{n}.csv"), "w", newline="") as f:
        f.write(",".join(COLUMNS) + "\n" + ",".join(str(values[c]) for c in COLUMNS) + "\n")


def write_daily(folder):
    """The daily mission levels: every item usable and the rewards set by the game, so the
    files carry none."""
    for name, colour_count, difficulty, levels in DAILY:
        for n, level in enumerate(levels, start=1):
            level = dict(level, difficulty=difficulty)
            write_level(os.path.join(folder, name), n,
                        level_row(n, level, f"{name} {n}", colour_count))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
    folder = os.path.join(root, "LevelData")
    summary = ["LEVEL,LEVEL_DIFFICULTY,REWARD_COIN,REWARD_ITEM,IS_LARGE_LEVEL"]
    for n, level in enumerate(LEVELS, start=1):
        values = level_row(n, level)
        write_level(folder, n, values)
        if values["LEVEL_DIFFICULTY"] or values["REWARD_COIN"] or values["REWARD_ITEM"] != "x0000":
            summary.append(f"{n},{values['LEVEL_DIFFICULTY']},{values['REWARD_COIN']},"
                           f"{values['REWARD_ITEM']},False")
    count = len(LEVELS)
    for name in os.listdir(folder):
        if name.startswith("LevelSummary_") and name != f"LevelSummary_{count}.csv":
            os.remove(os.path.join(folder, name))
    with open(os.path.join(folder, f"LevelSummary_{count}.csv"), "w", newline="") as f:
        f.write("\n".join(summary) + "\n")
    with open(os.path.join(root, "LevelCount.txt"), "w", newline="") as f:
        f.write(f"{count}\n")
    write_daily(folder)


if __name__ == "__main__":
    main()
