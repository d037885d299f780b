#!/bin/sh
# Times the INI layer on large documents against Python's configparser (the INI reader most
# scripts use) on the same files: loading burn lists of 10 000, 30 000 and 100 000 items, and
# loading, editing (every 100th key and one new key a section) and saving a 24 MB settings file.
# Prints medians of wall and CPU seconds with the ratios ours/theirs; the per-item time of the
# lists shows that loads grow linearly (goal: 100 000 items in about a second).
# Usage: bench/ini-bench.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target ini-bench >/dev/null
bench=$build/bin/ini-bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/measure.sh"

cat >"$work/list.py" <<'PY'
import configparser, sys
ini = configparser.RawConfigParser(strict=False, interpolation=None)
ini.read(sys.argv[1])
count = int(ini["BurnProject"]["ItemCount"])
print(len([ini["BurnProject"].get("Item%d" % k, "") for k in range(1, count + 1)]))
PY
cat >"$work/edit.py" <<'PY'
import configparser, sys
ini = configparser.RawConfigParser(strict=False, interpolation=None)
ini.optionxform = str
ini.read(sys.argv[1])
for section in ini.sections():
    keys = list(ini[section].keys())
    for key in keys[::100]:
        ini[section][key] = ini[section][key] + "!"
    ini[section]["Added"] = "1"
with open(sys.argv[1] + ".new", "w") as out:
    ini.write(out)
PY

header
for items in 10000 30000 100000; do
    "$bench" make-list "$work/list$items.vpl" "$items"
    i=0
    while [ "$i" -lt "$runs" ]; do
        once "$work/ours-list$items" "$bench" load-list "$work/list$items.vpl"
        once "$work/theirs-list$items" python3 "$work/list.py" "$work/list$items.vpl"
        i=$((i + 1))
    done
    row "load $items items" "$work/ours-list$items" "$work/theirs-list$items"
done
"$bench" make-settings "$work/settings.ini" 24
i=0
while [ "$i" -lt "$runs" ]; do
    cp "$work/settings.ini" "$work/ours.ini"
    once "$work/ours-edit" "$bench" edit "$work/ours.ini"
    once "$work/theirs-edit" python3 "$work/edit.py" "$work/settings.ini"
    i=$((i + 1))
done
row "24 MB load+edit+save" "$work/ours-edit" "$work/theirs-edit"
for items in 10000 100000; do
    echo "load $items items: $(median "$work/ours-list$items" 1) s wall, $(echo "$(median "$work/ours-list$items" 1) $items" | awk '{ printf "%.2f", $1 * 1000000 / $2 }') us an item"
done
