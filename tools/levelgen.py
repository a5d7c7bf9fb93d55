#!/usr/bin/env python3
"""Writes data/TXT/LEVEL.txt, the journey through the five levels.

Run it by hand after changing a stage and commit its output; the build only
copies the text file. The variation inside a stage comes from fixed seeds, so
running it twice gives the same file. Check a change with the journey
statistics (kx_journey --seeds 30 --targets) and the level check
(kx_journey --check), which the tests also run on the shipped file.

One column is one kilometre (100 frames with the shipped konfig.txt). Lane 4
holds the two-digit card codes; a card shows for 500 frames, so codes stand at
least six columns apart or the later one is missed. Lane 1 is 0 (warp flight)
in the last kilometres before each level's first column, so a game started at
any level flies in at cruising speed and one played through warps between
levels.
"""
import os
import random
import sys

LANES = 22
LENGTH = 540  # the end card is latched at 505 and runs for five more columns

# First column of each level: the game starts at the table entry plus one.
# tests/tools/levelgen_test.cpp holds these against the game's own table.
LEVEL_FIRST = [21, 120, 195, 315, 414]

# (first column, last column, star kind, star density digits, nebula digits)
# Nebula digits: "" none, otherwise drawn per column ("-" = no nebula).
SKIES = [
    (1, 119, "1", "12", ""),
    (120, 194, "2", "12", "---------9"),
    (195, 314, "3", "123", "5678999---"),
    (315, 413, "5", "23", "-----99999"),
    (414, LENGTH, "7", "6789", "-------9"),
]

# Stages: card code, card column, first and last column of opponents, and
# per lane a string of digits to draw from ("-" leaves the column blank), or
# such a string with the lane's own first and last column.
# A digit d adds its object with chance 1 in (d * odds + 1) per frame, so at
# 100 frames a km and MITTEL (odds 20) "3" is about 1.6 a km and "8" 0.6.
#
# The journey climbs slowly: level 1 lets a new player learn the mouse among
# drifting asteroids and a few guns; every later level brings its named
# opponents, but few of them fire at once, and the ship's armour (its weapon
# value) is what runs out over the levels.
STAGES = [
    # Level 1: the first line of defence, one kind at a time with room to
    # learn it, in the order its cards name them.
    ("11", 21, 22, 44, {9: ("789-", 22, 44), 10: ("9---", 28, 44)}),
    ("12", 45, 47, 68, {9: "9----", 10: "9------", 11: ("9-----", 49, 68)}),
    ("13", 69, 71, 92, {9: "9----", 10: "9-------", 11: "9---------",
                        12: ("9--------", 77, 92)}),
    ("14", 93, 95, 108, {9: "9-------", 10: "9--------", 12: "9---------------",
                         15: ("9-------", 99, 108)}),
    # Level 2: the sharpshooters alone first, then the round fighters, then
    # a wall of mines. A ship that comes through level 1 has one or two hits
    # left, so this level stays as sparse as the first.
    ("21", 120, 122, 143, {9: "89---", 11: ("9---------", 133, 143), 14: ("9----------", 128, 143)}),
    ("22", 144, 146, 166, {9: "89---", 11: "9-----------", 14: "9-----------",
                           13: ("9----------", 148, 166), 21: ("9---------", 157, 166)}),
    ("23", 167, 169, 185, {9: "89--", 12: "9--------", 13: "9-----------", 15: "9---",
                           22: "9---------"}),
    # Level 3: the gas cloud: guns hidden among rocks, then the mines that
    # home, then the ships that do.
    ("31", 195, 197, 228, {9: "89--", 10: "9---", 11: "9----", 12: "9-----"}),
    ("32", 229, 231, 262, {9: "89--", 16: ("9-------", 233, 262), 11: "9------", 12: "9------"}),
    ("33", 263, 265, 304, {9: "89--", 17: ("9--------", 267, 304), 16: "9---------", 12: "9------",
                           14: "9------"}),
    # Level 4: at the Andromeda nebula: the fan shooters, the dodgers, and
    # the carriers with the ships they launch.
    ("41", 315, 317, 345, {9: "6789", 20: ("9------", 324, 345), 13: "9-----", 17: "9--------"}),
    ("42", 346, 348, 376, {9: "6789", 18: ("9----", 351, 376), 20: "9--------", 12: "9------",
                           22: "9-------"}),
    ("43", 377, 379, 403, {9: "789-", 19: ("9----", 383, 403), 18: "9----", 14: "9------",
                           16: "9-------"}),
    # Level 5: the darkness. Nothing here homes: what circles the ship can
    # live for tens of kilometres, and the warp before the level throws off
    # whatever still hunts from level 4. The ship comes in with the most
    # armour it ever starts with, so this is the fullest level.
    ("51", 414, 416, 440, {9: "789-", 18: ("89--", 418, 440), 14: "89---", 13: "9----",
                           11: "9----"}),
    ("52", 441, 443, 461, {9: "789-", 15: "6789-", 22: "89---", 12: "89---", 18: "89--",
                           21: "9------"}),
    # The finale brings the gunners once more, in waves of a few kinds at a
    # time (lane: digits, first and last column), through a field of
    # drifting rocks and mines that only hurt what flies into them.
    ("53", 462, 464, 500, {13: ("89--", 466, 474), 14: ("789-", 468, 476),
                           18: ("789-", 466, 484), 11: ("789-", 474, 482),
                           12: ("789-", 474, 484), 22: ("89--", 476, 484),
                           10: "6789-", 15: "6789-", 9: "789-"}),
]
END_CARD_COLUMN = 505

# Each new kind makes its entrance in a column of its own, the first the
# card that names it promises, before its sparse lane takes over.
DEBUTS = {(22, 38): "9", (11, 48): "9", (12, 76): "6", (15, 98): "6", (14, 126): "9",
          (13, 147): "9", (21, 156): "9", (16, 232): "9", (17, 266): "9", (20, 319): "9",
          (18, 349): "9", (19, 380): "9"}

# What fires, homes or launches, by lane; none of it may come in the last
# kilometres before the end card, so the journey ends in calm whatever the
# seed: the slowest gunner (velocity 10 at the cruising speed 0.9) needs
# about 15 km to cross the screen. What homes may not come in the last level
# at all. The journey tool holds these lists against the game's kind table
# (a large asteroid's chips do not count as fire there).
RESTLESS_LANES = (11, 12, 13, 14, 16, 17, 18, 19, 20)
HOMING_LANES = (16, 17, 19, 20)
CALM_KMS = 18

# Bonus letters by column: lane 5 F (weapon) or O (turning card), 6 G
# (points), 7 S (shield), 8 C (ring bomb), the letters of the bonus rows in
# src/core/kinds.h (kBonusLanes says which lane holds which). One letter
# gives one bonus.
# Every level opens with a weapon and a shield letter, while nothing fights
# yet; the first level gives two weapons, for a new ship has one hit left.
# The turning card is rare, so a ship that flies on does not outgun
# everything. Points letters fill every stretch that would otherwise go
# without a letter.
BONUSES = {
    5: {23: "F", 29: "F", 58: "O", 122: "F", 176: "O", 197: "F", 317: "F", 416: "F"},
    6: {},
    7: {199: "S", 270: "S", 319: "S", 372: "S", 418: "S", 426: "S", 434: "S", 448: "S", 458: "S",
        466: "S", 474: "S", 484: "S"},
    8: {86: "C", 164: "C", 248: "C", 342: "C", 398: "C", 456: "C", 478: "C"},
}
# In the first two levels a ship has one or two hits left, and a shield
# takes a whole blow; one comes every few kilometres there, beside the
# other letters rather than on top of them. A ship that keeps its shield
# gains nothing from the next, so they do not pile up armour.
EARLY_SHIELDS = range(25, 190, 5)
MAX_GAP = 12  # the longest stretch without a letter, in km
# In the first two levels, where little else comes, points letters come
# more often, so there is always something to fly for.
EARLY_GAP = 5
EARLY_GAP_END = 194

# How much denser each stage is than its table says: every digit is lowered
# by this much (to no less than 1); a fraction lowers that share of the
# digits by one more.
PRESSURE = {"11": 0, "12": 0, "13": 0, "14": 0,
            "21": 0, "22": 0, "23": 0,
            "31": 0, "32": 0.5, "33": 1,
            "41": 0, "42": 0.5, "43": 1,
            "51": 1, "52": 3, "53": 4}
# The first stage of a level eases in over this many columns: its digits
# start three sparser and reach the table's values at the end of it, so a
# ship that starts there finds its feet first.
RAMP = 8

WARP_KMS = 5  # warp columns before each next level's first column


def build():
    rng = random.Random(5)
    lanes = [[" "] * LENGTH for _ in range(LANES + 1)]

    def put(lane, column, char):
        lanes[lane][column - 1] = char

    for first, last, kind, density, nebula in SKIES:
        for col in range(first, min(last, LENGTH) + 1):
            put(1, col, kind)
            put(2, col, rng.choice(density))
            if nebula:
                n = rng.choice(nebula)
                put(3, col, " " if n == "-" else n)

    for level_first in LEVEL_FIRST[1:]:
        for col in range(level_first - WARP_KMS, level_first):
            put(1, col, "0")
            put(2, col, "1")
            put(3, col, " ")

    for code, card, first, last, opponents in STAGES:
        put(4, card, code[0])
        put(4, card + 1, code[1])
        shift = PRESSURE[code]
        for lane, digits in opponents.items():
            lane_first, lane_last = first, last
            if isinstance(digits, tuple):
                digits, lane_first, lane_last = digits
            # Each lane of each stage draws from its own generator, so a
            # change to one stage leaves every other column as it was.
            lane_rng = random.Random("%s-%d" % (code, lane))
            for col in range(lane_first, lane_last + 1):
                d = lane_rng.choice(digits)
                if d == "-":
                    put(lane, col, " ")
                    continue
                ease = 0
                if code[1] == "1" and col - first < RAMP:
                    ease = round(3 * (1 - (col - first) / RAMP))
                step = int(shift) + (1 if lane_rng.random() < shift - int(shift) else 0)
                put(lane, col, str(min(9, max(1, int(d) - step) + ease)))

    for (lane, col), digit in DEBUTS.items():
        put(lane, col, digit)

    put(4, END_CARD_COLUMN, "6")
    put(4, END_CARD_COLUMN + 1, "1")

    for lane, letters in BONUSES.items():
        for col, letter in letters.items():
            put(lane, col, letter)
    taken = set(BONUSES[5]) | set(BONUSES[8])
    for col in EARLY_SHIELDS:
        if not taken & {col - 1, col, col + 1}:
            put(7, col, "S")

    # Points letters wherever a stretch would go too long without a letter.
    last = LEVEL_FIRST[0] - 1
    for col in range(LEVEL_FIRST[0], END_CARD_COLUMN + 1):
        if any(lanes[lane][col - 1] != " " for lane in (5, 6, 7, 8)):
            last = col
        elif col - last >= (EARLY_GAP if col <= EARLY_GAP_END else MAX_GAP):
            put(6, col, "G")
            last = col

    return ["".join(lanes[n]) for n in range(1, LANES + 1)]


def check(lines):
    assert len(lines) == LANES
    for n, line in enumerate(lines, 1):
        assert len(line) == LENGTH, (n, len(line))
    assert all(c in "01234567" for c in lines[0]), "lane 1 must be a star kind 0..7"
    for level_first in LEVEL_FIRST[1:]:
        assert lines[0][level_first - 2] == "0", level_first
        assert lines[0][level_first - 1] != "0", level_first
    cards = [i for i, c in enumerate(lines[3]) if c != " "][::2]
    assert all(b - a >= 6 for a, b in zip(cards, cards[1:])), cards
    for lane in RESTLESS_LANES:
        late = lines[lane - 1][END_CARD_COLUMN - CALM_KMS:].strip()
        assert not late, ("lane %d brings something restless near the end" % lane)
    for lane in HOMING_LANES:
        last_level = lines[lane - 1][LEVEL_FIRST[-1] - 1:].strip()
        assert not last_level, ("lane %d brings something that homes into the last level" % lane)


def main():
    lines = build()
    check(lines)
    here = os.path.dirname(os.path.abspath(__file__))
    # A path on the command line writes a trial script elsewhere, to fly it
    # with kx_journey --level before it replaces the shipped one.
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "TXT", "LEVEL.txt")
    with open(out, "wb") as f:
        f.write(b"".join(line.encode("ascii") + b"\r\n" for line in lines))


if __name__ == "__main__":
    main()
