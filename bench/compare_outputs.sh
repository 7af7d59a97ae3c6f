#!/usr/bin/env bash
# Runs one set of command lines with two builds of the program and compares every file they write,
# byte for byte: a change meant to make the command line faster must not change a single output byte.
#   bench/compare_outputs.sh BEFORE_PROGRAM AFTER_PROGRAM
# Each program writes into a folder of its own under a temporary folder; the command lines cover the
# sheet, single tiles, designs and a batch, in BMP, PNG, SVG and PDF, on white and on black, scaled,
# with faces chosen by family and by file, a fallback character and standard output.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BEFORE_PROGRAM AFTER_PROGRAM" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

cat >"$work/names.csv" <<'CSV'
王羲之,Wang Xizhi
欧阳修,Ouyang Xiu,ouyang
李白,
张三丰,auto
CSV

# The command lines, one a line, after the program; OUT stands for the program's own folder.
lines=(
    '--chinese 王羲之 --english "Wang Xizhi" -o OUT/sheet.bmp'
    '--chinese 王羲之 --english "Wang Xizhi" --light -o OUT/sheet-light.bmp'
    '--chinese 王羲之 --english "Wang Xizhi" -o OUT/sheet.png'
    '--chinese 王羲之 --english "Wang Xizhi" -o OUT/sheet.svg'
    '--chinese 王羲之 --english "Wang Xizhi" -o OUT/sheet.pdf'
    '--chinese 欧阳修 --english auto --scale 2 --no-caption -o OUT/sheet2.png'
    '--chinese 司马相如 --english "Sima Xiangru" --tile 3 --scale 4 --background transparent --ink navy -o OUT/tile3.png'
    '--chinese 王羲之 --english "Wang Xizhi" --tile 5 --trim -o OUT/tile5.svg'
    '--chinese 王羲之 --tile 1 --face "1='"$root"'/fonts/LongCang-Regular.ttf" -o OUT/face-file.bmp'
    '--chinese 王羲之 --english Wang --tile 6 --face "6=DejaVu Sans" -o OUT/face-family.png'
    '--chinese 王😀之 --english "Wang Xizhi" --allow-missing -o OUT/fallback.bmp'
    '--chinese 王羲之 --design -o OUT/design.png'
    '--chinese 王羲之 --design --print-size 50@300 -o OUT/design.pdf'
    '--chinese 王羲之 --design -o OUT/design.svg'
    '--chinese 王羲之 --english "Wang Xizhi" --format png -o - >OUT/stdout.png'
    '--batch WORK/names.csv --output-dir OUT/batch --format png --jobs 2'
    '--batch WORK/names.csv --output-dir OUT/batch-bmp --jobs 1'
)

run_all() { # PROGRAM FOLDER
    mkdir -p "$2"
    local line status
    for line in "${lines[@]}"; do
        line=${line//OUT/$2}
        line=${line//WORK/$work}
        status=0
        eval "\"\$1\" $line" 2>>"$2/stderr.txt" || status=$?
        echo "$status $line" >>"$2/status.txt"
    done
}
run_all "$1" "$work/before"
run_all "$2" "$work/after"
sed -i "s|$work/before|OUT|g" "$work/before/status.txt" "$work/before/stderr.txt"
sed -i "s|$work/after|OUT|g" "$work/after/status.txt" "$work/after/stderr.txt"

files=$(cd "$work/before" && find . -type f | sort)
if [ "$files" != "$(cd "$work/after" && find . -type f | sort)" ]; then
    echo "FAIL: the two builds wrote different files:"
    diff <(echo "$files") <(cd "$work/after" && find . -type f | sort) || true
    exit 1
fi
failed=0
for file in $files; do
    cmp -s "$work/before/$file" "$work/after/$file" || { echo "FAIL: $file differs"; failed=1; }
done
[ "$failed" = 0 ] || exit 1
echo "OK: $(echo "$files" | wc -l) files (outputs, exit statuses, messages) identical byte for byte"
