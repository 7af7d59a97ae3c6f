#!/usr/bin/env bash
# The studio in a real X server: type a name into the window, double-click the cursive tile, type
# another name in the studio and see the gallery redraw, move through the cards with the arrow keys
# and choose one with Enter (the large design changes); "导出…" with the defaults writes a trimmed PNG
# with alpha named after the name and the face's kind; Esc closes the studio; opened again, it does
# not keep the program alive when Esc closes the main window (status 0). KEEP_SHOTS=DIR keeps the screenshots there.
set -euo pipefail
program=$1
title='砚溪岚舍网签名设计 V1.0'
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_xvfb_session
work=$(mktemp -d)
xvfb_cleanup_extra='[ -n "${KEEP_SHOTS:-}" ] && mkdir -p "$KEEP_SHOTS" && cp "$work"/*.png "$KEEP_SHOTS"/; rm -rf "$work"'
# A fresh settings folder: the studio opens at its first size.
export XDG_CONFIG_HOME=$work/config
# The save dialog starts in the home folder: the export lands in $work.
export HOME=$work

env -u QT_QPA_PLATFORM "$program" &
app_pid=$!
window=$(wait_for_window "$title")
[ -n "$window" ] || { echo "no window titled $title"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool type --delay 80 '王羲之'

shot() { import -window root "$work/$1.png"; }
# Pixels that differ between two screenshots.
changed() { compare -metric AE -fuzz 5% "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
# until_changed BEFORE AFTER: shoots AFTER until it differs from BEFORE by more than 200 pixels (10 s).
until_changed() {
    for _ in $(seq 100); do
        shot "$2"
        [ "$(changed "$1" "$2")" -gt 200 ] && return 0
        sleep 0.1
    done
    return 1
}

# 画板2 (the cursive tile) covers (224, 64)-(404, 164) of the client area.
xdotool mousemove --window "$window" 300 110 click --repeat 2 --delay 80 1
studio=$(timeout 20 xdotool search --sync --onlyvisible --name '签名设计室 — 草书签' | head -n 1)
[ -n "$studio" ] || { echo "no studio window"; exit 1; }
xdotool windowfocus --sync "$studio"
sleep 1
shot opened

# The name field has the focus: a new name redraws the gallery.
xdotool key ctrl+a
xdotool type --delay 80 'Wang Xi'
until_changed opened typed || { echo "the gallery did not redraw for the new name"; exit 1; }
sleep 0.5
shot typed

# Two Tabs reach the gallery (past the face filter); the arrows select, Enter chooses.
xdotool key --delay 100 Tab Tab Right Right Down
sleep 0.5
shot selected
xdotool key Return
until_changed selected chosen || { echo "choosing a face did not change the design"; exit 1; }
sleep 0.5
shot chosen
echo "typed: $(changed opened typed) px changed; chosen: $(changed selected chosen) px changed"

# "导出…" is the middle one of the three buttons at the studio's bottom right.
eval "$(xdotool getwindowgeometry --shell "$studio")"
xdotool mousemove --window "$studio" $((WIDTH - 138)) $((HEIGHT - 24)) click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '导出设计' | head -n 1)
[ -n "$dialog" ] || { echo "no export dialog"; exit 1; }
sleep 1
shot export_dialog
xdotool key Return # the export dialog's defaults
# The save dialog has the same title as the export dialog: wait for a window of that name that is not it.
save=
for _ in $(seq 200); do
    save=$(xdotool search --onlyvisible --name '导出设计' 2>/dev/null | grep -vx "$dialog" | head -n 1 || true)
    [ -n "$save" ] && break
    sleep 0.1
done
[ -n "$save" ] || { echo "no save dialog"; exit 1; }
xdotool windowfocus --sync "$save" || true
sleep 1
shot save_dialog
xdotool key Return # the proposed name in the proposed folder
exported=
for _ in $(seq 200); do
    exported=$(find "$work" -maxdepth 1 -name 'Wang Xi-*.png' | head -n 1)
    [ -n "$exported" ] && break
    sleep 0.1
done
[ -n "$exported" ] || { echo "no 'Wang Xi-<kind>.png' written"; ls -la "$work"; exit 1; }
read -r format width height channels <<<"$(identify -format '%m %w %h %[channels]' "$exported")"
echo "exported: $(basename "$exported"): $format $width x $height $channels"
[[ "$format" == PNG && "$channels" == srgba* ]] || { echo "expected a PNG with alpha"; exit 1; }
# Trimmed at x4: the ink and its margin, far wider than high, never the 720 x 400 box.
[ "$width" -gt "$height" ] && [ "$height" -lt 400 ] || { echo "expected a trimmed picture"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '签名设计室' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name '签名设计室' >/dev/null 2>&1 || { echo "Esc did not close the studio"; exit 1; }

# Esc in the main window ends the program even while the studio is open.
xdotool mousemove --window "$window" 300 110 click --repeat 2 --delay 80 1
timeout 20 xdotool search --sync --onlyvisible --name '签名设计室' >/dev/null || { echo "the studio did not open again"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key Escape
wait_for_exit
[ "$app_status" = 0 ]
