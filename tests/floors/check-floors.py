#!/usr/bin/env python3
"""Fails when a core floor calls code that only a floor above it, or beside it, defines.

A program that links every floor still links such a call whenever another caller has pulled the
called code in, so the archives' symbol tables are compared instead: each symbol a floor needs and
another floor defines must come from one of the floors it links, directly or through them.

Arguments: one "name=archive=dependency,dependency" per floor.
"""
import subprocess
import sys


def symbols(archive, undefined):
    flags = ["-u"] if undefined else ["--defined-only"]
    out = subprocess.run(["nm", "-g", *flags, archive], check=True, capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split()
        if undefined and len(parts) == 2 and parts[0] == "U":
            found.add(parts[1])
        # Weak and inline definitions are copied into every caller; only real ones tell the owner.
        elif not undefined and len(parts) == 3 and parts[1] in "TDBR":
            found.add(parts[2])
    return found


def main():
    floors = {}
    for argument in sys.argv[1:]:
        name, archive, deps = argument.split("=")
        floors[name] = (archive, {d for d in deps.split(",") if d})

    def reachable(name, seen=None):
        seen = set() if seen is None else seen
        for dep in floors[name][1]:
            if dep in floors and dep not in seen:
                seen.add(dep)
                reachable(dep, seen)
        return seen

    owner = {}
    for name, (archive, _) in floors.items():
        for symbol in symbols(archive, undefined=False):
            owner.setdefault(symbol, name)
    wrong = []
    for name, (archive, _) in floors.items():
        allowed = reachable(name) | {name}
        for symbol in sorted(symbols(archive, undefined=True)):
            if symbol in owner and owner[symbol] not in allowed:
                demangled = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
                wrong.append(f"{name} uses {demangled} of {owner[symbol]}")
    for line in wrong:
        print(line)
    print(f"{len(floors)} floors, {len(wrong)} calls up or across")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
