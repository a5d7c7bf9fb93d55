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
    # learn it, in the order its cards name them: drifting rocks and one
    # big one alone, then the single guns among them, then the twin guns,
    # and only in the last stage the mines.
    ("11", 21, 23, 44, {9: ("9---", 23, 44), 10: ("9----", 34, 44)}),
    ("12", 45, 47, 68, {9: "9----", 10: "9----", 11: ("9----", 49, 68)}),
    ("13", 69, 71, 92, {9: "9------", 10: "9-----", 11: "9-----------",
                        12: ("9----------", 77, 92)}),
    ("14", 93, 95, 112, {9: "9------", 10: "9-----", 11: "9------------", 12: "9------------",
                         15: ("9-----", 99, 112)}),
    # Level 2: the second line.
    ("21", 120, 123, 143, {9: "456-", 11: "5678-", 14: "789--"}),
    ("22", 144, 147, 166, {10: "567-", 12: "678-", 13: "89--", 21: "9----"}),
    ("23", 167, 170, 188, {15: "678-", 12: "678-", 16: "789--", 22: "89---"}),
    # Level 3: the gas cloud.
    ("31", 195, 198, 228, {9: "456-", 12: "678-", 14: "678-", 11: "789-"}),
    ("32", 229, 232, 262, {16: "789-", 15: "678-", 10: "567-", 18: "89--"}),
    ("33", 263, 266, 307, {17: "789-", 16: "789-", 12: "678-", 14: "89--",
                           9: "6789-"}),
    # Level 4: at the Andromeda nebula.
    ("41", 315, 318, 345, {20: ("789-", 326, 345), 17: ("789-", 322, 345), 13: "89--", 9: "567-"}),
    ("42", 346, 349, 376, {18: "678-", 12: "789-", 20: "89--", 22: "89--"}),
    ("43", 377, 380, 406, {19: "9---", 14: "789-", 18: "789-", 16: "89---"}),
    # Level 5: the darkness.
    ("51", 414, 417, 440, {16: "678-", 17: "789-", 20: "89--", 14: "89--"}),
    ("52", 441, 444, 461, {15: "567-", 21: "89--", 22: "89--", 13: "89--",
                           12: ("789-", 450, 461)}),
    # The finale brings the gunners once more, in waves of a few kinds at a
    # time (lane: digits, first and last column), through a field of
    # drifting rocks and mines that only hurt what flies into them. Nothing
    # that homes comes after the level's first stage: what circles the ship
    # can live for tens of kilometres, and even a carrier brought at the
    # finale's first column left one in twenty-five flights with a ship
    # chasing it through "E N D E". The gunners fly straight and are gone
    # before the card.
    ("53", 462, 465, 497, {13: ("89--", 471, 478), 14: ("789-", 471, 480),
                           18: ("789-", 473, 482), 11: ("789-", 476, 486),
                           12: ("789-", 476, 486), 21: ("89--", 478, 497),
                           22: ("89--", 480, 497), 10: "5678-", 15: "6789-"}),
]
END_CARD_COLUMN = 505

# Each new kind of level 1 makes its entrance in a column of its own, the
# first the card that names it promises, before its sparse lane takes over.
DEBUTS = {(22, 38): "9", (11, 49): "9", (12, 76): "6", (15, 98): "6"}

# Bonus letters by column: lane 5 F (weapon) or O (turning card), 6 G
# (points), 7 S (shield), 8 C (ring bomb), the letters of the bonus rows in
# src/core/kinds.h (kBonusLanes says which lane holds which). One letter
# gives one bonus.
# Weapon letters come early in level 1, where a new ship has one hit left,
# and then about once a level: a ship that flies on from level 1 gets
# through on what it has saved, and its armour runs out over the levels
# rather than piling up to the top. The turning card is rare, so such a
# ship does not outgun everything either. Points letters fill every
# stretch that would otherwise go without a letter.
BONUSES = {
    5: {23: "F", 29: "F", 58: "O", 100: "F", 176: "O", 240: "F", 360: "F"},
    6: {},
    7: {25: "S", 52: "S", 80: "S", 96: "S", 160: "S", 270: "S", 372: "S", 466: "S"},
    8: {86: "C", 164: "C", 248: "C", 342: "C", 398: "C", 456: "C", 478: "C"},
}
MAX_GAP = 12  # the longest stretch without a letter, in km

# How much denser each stage is than its table says: every digit is lowered
# by this much (to no less than 1); a fraction lowers that share of the
# digits by one more. The first level stays as drawn, for players who are
# still learning the mouse; from level 2 on the ship's armour is what runs
# out, stage by stage.
PRESSURE = {"11": 0, "12": 0, "13": 0, "14": 0,
            "21": 3, "22": 3, "23": 3,
            "31": 2, "32": 3, "33": 2,
            "41": 4, "42": 5, "43": 5.5,
            "51": 5, "52": 6, "53": 6}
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

    # Points letters wherever a stretch would go too long without a letter.
    last = LEVEL_FIRST[0] - 1
    for col in range(LEVEL_FIRST[0], END_CARD_COLUMN + 1):
        if any(lanes[lane][col - 1] != " " for lane in (5, 6, 7, 8)):
            last = col
        elif col - last >= MAX_GAP:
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


def main():
    lines = build()
    check(lines)
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "TXT", "LEVEL.txt")
    with open(out, "wb") as f:
        f.write(b"".join(line.encode("ascii") + b"\r\n" for line in lines))


if __name__ == "__main__":
    main()
