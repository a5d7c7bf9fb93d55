#!/usr/bin/env python3
"""Compares two 24-bit BMP pictures of the same size pixel by pixel.

    bench/bmp_diff.py BEFORE.bmp AFTER.bmp [BORDER]

Prints how many pixels differ, the largest difference of a colour channel,
how many differ by each amount, the box around them and how many lie more
than BORDER pixels (default 34) inside the picture's edges: a change that
filtering alone explains stays at the edges of what was drawn.
"""
import struct
import sys


def load(path):
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    row = (w * 3 + 3) & ~3
    return w, abs(h), h > 0, data, offset, row


def main():
    border = int(sys.argv[3]) if len(sys.argv) > 3 else 34
    w, h, up, a, oa, row = load(sys.argv[1])
    w2, h2, up2, b, ob, row2 = load(sys.argv[2])
    if (w, h, up) != (w2, h2, up2):
        sys.exit("the pictures differ in size")
    count = inside = worst = 0
    amounts = {}
    box = [w, h, -1, -1]
    for y in range(h):
        ra = a[oa + y * row : oa + y * row + w * 3]
        rb = b[ob + y * row : ob + y * row + w * 3]
        if ra == rb:
            continue
        top = h - 1 - y if up else y
        for x in range(w):
            d = max(abs(ra[3 * x + i] - rb[3 * x + i]) for i in range(3))
            if d == 0:
                continue
            count += 1
            worst = max(worst, d)
            amounts[d] = amounts.get(d, 0) + 1
            if border <= x < w - border and border <= top < h - border:
                inside += 1
            box = [min(box[0], x), min(box[1], top), max(box[2], x), max(box[3], top)]
    print(f"{count} of {w * h} pixels differ, by at most {worst}")
    if count:
        print(f"box {box[0]},{box[1]} to {box[2]},{box[3]}; {inside} more than {border} px inside")
        print("by amount: " + ", ".join(f"{d}: {n}" for d, n in sorted(amounts.items())))


main()
