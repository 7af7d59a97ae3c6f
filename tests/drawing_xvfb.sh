#!/usr/bin/env bash
# The studio's "手写" page in a real X server: open the studio from the cursive tile, switch to the
# page (click its tab), drag the mouse across the pad (button down, several moves, button up) and
# see ink appear there; Ctrl+Z takes the stroke back and the pad is as before; Esc closes the
# studio and then the program (status 0). KEEP_SHOTS=DIR keeps the screenshots there.
set -euo pipefail
program=$1
title='砚溪岚舍网签名设计 V1.0'
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
start_xvfb_session
work=$(mktemp -d)
xvfb_cleanup_extra='[ -n "${KEEP_SHOTS:-}" ] && mkdir -p "$KEEP_SHOTS" && cp "$work"/*.png "$KEEP_SHOTS"/; rm -rf "$work"'
# A fresh settings folder: the studio opens at its first size.
export XDG_CONFIG_HOME=$work/config
export HOME=$work

env -u QT_QPA_PLATFORM "$program" &
app_pid=$!
window=$(wait_for_window "$title")
[ -n "$window" ] || { echo "no window titled $title"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool type --delay 80 '王羲之'

# 画板2 (the cursive tile) covers (224, 64)-(404, 164) of the client area.
xdotool mousemove --window "$window" 300 110 click --repeat 2 --delay 80 1
studio=$(timeout 20 xdotool search --sync --onlyvisible --name '签名设计室 — 草书签' | head -n 1)
[ -n "$studio" ] || { echo "no studio window"; exit 1; }
xdotool windowfocus --sync "$studio"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$studio")"
# The pad's middle part, on the screen: the page fills the studio below the name and the tabs.
crop="$((WIDTH - 400))x$((HEIGHT - 360))+$((X + 200))+$((Y + 160))"
shot() { import -window root "$work/$1.png"; convert "$work/$1.png" -crop "$crop" +repage "$work/$1-pad.png"; }
# Pixels of the pad that differ between two screenshots.
changed() { compare -metric AE -fuzz 5% "$work/$1-pad.png" "$work/$2-pad.png" null: 2>&1 | cut -d' ' -f1 || true; }
shot faces

# The tabs lie under the name field, "字体" then "手写" (about 60 px from the studio's left, 59 px
# down); the tab bar takes no focus, so the tab is clicked. The page shows: the gallery's cards give
# way to the white pad.
xdotool mousemove --window "$studio" 82 59 click 1
sleep 0.5
shot page
switched=$(changed faces page)
echo "switched: $switched px of the middle changed"
[ "$switched" -gt 5000 ] || { echo "clicking the 手写 tab did not show the page"; exit 1; }
sleep 0.5
shot blank

# A stroke across the pad's middle, as a hand would drag the mouse.
cx=$((WIDTH / 2))
cy=$((HEIGHT / 2 - 20))
xdotool mousemove --window "$studio" $((cx - 180)) "$cy" mousedown 1
for step in $(seq 1 12); do
    xdotool mousemove --window "$studio" $((cx - 180 + step * 30)) $((cy + (step % 4) * 15 - 20))
    sleep 0.03
done
xdotool mouseup 1
sleep 0.5
shot drawn
inked=$(changed blank drawn)
echo "drawn: $inked px of the pad changed"
[ "$inked" -gt 300 ] || { echo "no ink appeared on the pad"; exit 1; }

# Drawing gave the pad the focus: Ctrl+Z takes the stroke back.
xdotool key ctrl+z
sleep 0.5
shot undone
left=$(changed blank undone)
echo "undone: $left px of the pad differ from before the stroke"
[ "$left" -lt 20 ] || { echo "Ctrl+Z did not take the stroke back"; exit 1; }

xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '签名设计室' >/dev/null 2>&1 || break
    sleep 0.1
done
! xdotool search --onlyvisible --name '签名设计室' >/dev/null 2>&1 || { echo "Esc did not close the studio"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key Escape
wait_for_exit
[ "$app_status" = 0 ]
