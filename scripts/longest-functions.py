#!/usr/bin/env python3
"""Lists the longest functions of src/ and tools/ by line count, braces
matched: a rough count for spotting what to split, not a parser.

    scripts/longest-functions.py [N]     (default 15)
"""
import os
import re
import subprocess
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
most = int(sys.argv[1]) if len(sys.argv) > 1 else 15
files = subprocess.run(["git", "-C", root, "ls-files", "src", "tools"],
                       capture_output=True, text=True, check=True).stdout.split()
head = re.compile(r"^([A-Za-z].*?)\b([A-Za-z_:~][A-Za-z_0-9:~]*)\(")
found = []
for name in files:
    if not name.endswith(".cpp"):
        continue
    with open(os.path.join(root, name), errors="replace") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        m = head.match(line)
        if m and not line.startswith(("namespace", "struct", "class", "enum", "using", "#", "}")) \
                and not line.rstrip().endswith(";"):
            j, depth, opened = i, 0, False
            while j < len(lines):
                for ch in lines[j]:
                    if ch == "{":
                        depth += 1
                        opened = True
                    elif ch == "}":
                        depth -= 1
                if opened and depth == 0:
                    break
                if not opened and lines[j].rstrip().endswith(";"):
                    break
                j += 1
            if opened:
                found.append((j - i + 1, f"{name}:{i + 1}", m.group(2)))
                i = j
        i += 1
for length, where, function in sorted(found, reverse=True)[:most]:
    print(length, where, function)
