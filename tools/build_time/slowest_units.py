#!/usr/bin/env python3
"""Prints the slowest units of a ninja build from its log: compile and link steps by wall time,
the sum over all steps, and the count. Only the last record of each output counts (ninja appends
one per rebuild), so an incremental build's log reads as the state of the tree.

    tools/build_time/slowest_units.py [build/release] [--top 20] [--kind compile|link|all]
"""
import argparse
import os
import sys


def plain(output):
    return not output.endswith(".cmake") and not os.path.isabs(output)


def read_log(path):
    entries = {}
    with open(path, encoding="utf-8", errors="replace") as log:
        header = log.readline()
        if not header.startswith("# ninja log"):
            sys.exit(f"{path}: not a ninja log")
        for line in log:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5:
                continue
            start, end, output, command = int(parts[0]), int(parts[1]), parts[3], parts[4]
            # One step with several outputs logs a record per output, all with its command's hash:
            # counted once, under its first output. A later record of a step is a rebuild: the last counts.
            seen = entries.get(command)
            if seen and seen[2] == (start, end):
                # The step's plain output names it best (not its test list, not an absolute path).
                if plain(output) and not plain(seen[0]):
                    entries[command] = (output, seen[1], seen[2])
                continue
            entries[command] = (output, (end - start) / 1000.0, (start, end))
    return {output: seconds for output, seconds, _ in entries.values()}


def kind_of(output):
    if output.endswith((".o", ".obj")):
        return "compile"
    if output.endswith(".gch"):
        return "pch"
    return "other" if output.endswith(".cmake") else "link"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", nargs="?", default="build/release")
    parser.add_argument("--top", type=int, default=20)
    parser.add_argument("--kind", choices=["compile", "pch", "link", "all"], default="all")
    args = parser.parse_args()
    log = os.path.join(args.build_dir, ".ninja_log")
    if not os.path.isfile(log):
        sys.exit(f"{log}: no ninja log (build first)")
    entries = read_log(log)
    rows = [(seconds, output) for output, seconds in entries.items()
            if args.kind == "all" or kind_of(output) == args.kind]
    rows.sort(reverse=True)
    compile_total = sum(s for o, s in entries.items() if kind_of(o) == "compile")
    link_total = sum(s for o, s in entries.items() if kind_of(o) == "link")
    pch_total = sum(s for o, s in entries.items() if kind_of(o) == "pch")
    units = sum(1 for o in entries if kind_of(o) == "compile")
    print(f"{log}: {units} units, {compile_total:.0f} s compiling "
          f"({compile_total / max(units, 1):.1f} s a unit), {pch_total:.0f} s precompiling headers, "
          f"{link_total:.0f} s linking")
    for seconds, output in rows[: args.top]:
        # CMake's object path: .../CMakeFiles/<target>.dir/<source>.o
        source = output.split(".dir/", 1)[-1]
        if source.endswith(".o"):
            source = source[:-2]
        print(f"{seconds:8.1f} s  {kind_of(output):7}  {source}")


if __name__ == "__main__":
    main()
