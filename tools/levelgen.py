#!/usr/bin/env python3
"""Writes data/TXT/LEVEL.txt, the journey through the five levels.

Run it by hand after changing a stage and commit its output; the build only
copies the text file. The variation inside a stage comes from a fixed seed, so
running it twice gives the same file.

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
# per lane a string of digits to draw from ("-" leaves the column blank).
STAGES = [
    # Level 1: the first line of defence.
    ("11", 21, 24, 44, {9: "12233-", 10: "2344-", 22: "6778--"}),
    ("12", 45, 48, 68, {11: "2334-", 9: "456--", 10: "78---"}),
    ("13", 69, 72, 92, {12: "3445-", 11: "56--", 9: "678-"}),
    ("14", 93, 96, 112, {15: "2334-", 13: "5678-", 9: "78--"}),
    # Level 2: the second line.
    ("21", 120, 123, 143, {14: "1223-", 11: "3445-", 9: "567-"}),
    ("22", 144, 147, 166, {21: "4556-", 13: "3445-", 10: "56--"}),
    ("23", 167, 170, 188, {15: "1223-", 13: "3445-", 12: "3445-", 22: "67--"}),
    # Level 3: the gas cloud.
    ("31", 195, 198, 228, {9: "2334-", 12: "3445-", 14: "4556-", 11: "56--"}),
    ("32", 229, 232, 262, {16: "2334-", 15: "3445-", 10: "56--"}),
    ("33", 263, 266, 307, {17: "2334-", 16: "4556-", 12: "4566-", 14: "678-"}),
    # Level 4: at the Andromeda nebula.
    ("41", 315, 318, 345, {20: "1223-", 17: "2334-", 13: "3445-", 9: "45--"}),
    ("42", 346, 349, 376, {18: "1223-", 12: "3445-", 20: "5667-", 22: "678-"}),
    ("43", 377, 380, 406, {19: "4556", 14: "3445-", 18: "4556-", 16: "56--"}),
    # Level 5: the darkness.
    ("51", 414, 417, 440, {16: "1223", 17: "2334-", 20: "2334-", 14: "45--"}),
    ("52", 441, 444, 467, {15: "1122", 21: "3445-", 22: "3445-", 13: "445--"}),
    ("53", 468, 471, 497, {11: "2334-", 12: "2334-", 14: "2334-", 17: "3445-",
                           18: "3445-", 19: "4556-", 20: "3445-", 21: "4556-"}),
]
END_CARD_COLUMN = 505

# Bonus letters by column: lane 5 F (weapon) or O (turning card), 6 G
# (points), 7 S (shield), 8 C (ring bomb). One letter gives one bonus.
BONUSES = {
    5: {26: "F", 40: "F", 52: "O", 66: "F", 80: "F", 100: "O", 126: "F", 140: "O",
        152: "F", 176: "O", 205: "F", 222: "O", 240: "F", 270: "O", 290: "F",
        322: "F", 338: "O", 355: "F", 372: "O", 388: "F", 420: "F", 436: "O",
        450: "F", 474: "O", 486: "F"},
    6: {34: "G", 58: "G", 88: "G", 134: "G", 160: "G", 214: "G", 255: "G",
        300: "G", 330: "G", 366: "G", 398: "G", 430: "G", 460: "G", 490: "G"},
    7: {62: "S", 108: "S", 150: "S", 184: "S", 226: "S", 262: "S", 296: "S",
        328: "S", 360: "S", 392: "S", 425: "S", 446: "S", 466: "S", 480: "S"},
    8: {86: "C", 164: "C", 248: "C", 282: "C", 342: "C", 384: "C", 432: "C",
        456: "C", 478: "C", 494: "C"},
}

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
        for col in range(first, last + 1):
            for lane, digits in opponents.items():
                d = rng.choice(digits)
                put(lane, col, " " if d == "-" else d)

    put(4, END_CARD_COLUMN, "6")
    put(4, END_CARD_COLUMN + 1, "1")

    for lane, letters in BONUSES.items():
        for col, letter in letters.items():
            put(lane, col, letter)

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
