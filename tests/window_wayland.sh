#!/usr/bin/env bash
# The real program on a Wayland desktop: a private weston with the headless backend and no X server.
# The program must come up as a native Wayland client (it is started as a Wayland session starts
# programs, with no DISPLAY) and take the keyboard, and Esc must end it with status 0; started again,
# "复制图片" from the tiles' menu must reach the Wayland clipboard as the tile's picture, read back
# by wl-paste as another program would, and Esc must still end it with status 0.
#   window_wayland.sh PROGRAM KEY_SEAT_MODULE
# The headless backend has no input device, so weston-key-seat.so (tests/weston_key_seat.cpp) gives
# it a keyboard that this script types on through a FIFO. Exit status 77 (a skip) only when weston
# itself cannot start here.
set -euo pipefail
program=$1 key_seat=$(realpath "$2") # weston looks a relative name up in its own folder
fail() { echo "FAIL: $*"; exit 1; }

scratch=$(mktemp -d)
weston_pid= app_pid=
# Ends what this script started, also when CTest's time-out stops it.
cleanup() {
    set +e
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A private runtime folder (weston refuses one that others may read) holds the compositor's socket.
# No on-screen keyboard (it would take the keys first) and no key repeat (a key is held while the
# program opens a menu, as a person holds Shift while pressing F10).
export XDG_RUNTIME_DIR=$scratch/runtime WAYLAND_DISPLAY=signature-test
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkfifo "$scratch/keys"
: >"$scratch/events"
printf '[input-method]\npath=\n[keyboard]\nrepeat-rate=0\n' >"$scratch/weston.ini"
KEY_SEAT_INPUT=$scratch/keys KEY_SEAT_EVENTS=$scratch/events \
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --config="$scratch/weston.ini" --modules="$key_seat" --log="$scratch/weston.log" &
weston_pid=$!
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
    cat "$scratch/weston.log" 2>/dev/null || true
    kill -0 "$weston_pid" 2>/dev/null && fail "weston has not opened its socket after 30 s"
    grep -q 'weston-key-seat' "$scratch/weston.log" 2>/dev/null && fail "weston could not load the test keyboard"
    echo "SKIP: weston with the headless backend does not start here (its log is above)"
    exit 77
fi

# key CODE...: types on the test keyboard (codes of <linux/input-event-codes.h>; +N press, -N release).
KEY_ESC=1 KEY_1=2 KEY_TAB=15 KEY_ENTER=28 KEY_LEFTSHIFT=42 KEY_F10=68 KEY_LEFTMETA=125
key() {
    timeout 5 bash -c 'echo "$1" >"$2"' _ "$*" "$scratch/keys" || fail "weston no longer reads the test keyboard"
}
# appears LINE AFTER TENTHS: whether the event file has LINE past its first AFTER lines within TENTHS
# tenths of a second.
appears() {
    for _ in $(seq "$3"); do
        tail -n +"$(($2 + 1))" "$scratch/events" | grep -qx "$1" && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended early: $(cat "$scratch/program.err")"
        sleep 0.1
    done
    return 1
}
# wait_for LINE [AFTER]: until the event file has LINE past its first AFTER lines (30 s at most).
wait_for() {
    appears "$1" "${2:-0}" 300 || fail "no \"$1\" from weston (events: $(tr '\n' ' ' <"$scratch/events"))"
}
events() { wc -l <"$scratch/events"; }
# press_until_menu KEY...: holds the keys until the program has made the menu's surface. A menu is
# an xdg_popup, which weston grants only for the serial of the latest key event, so nothing is
# released before the program has asked for it.
press_until_menu() {
    local before
    before=$(events)
    key "${@/#/+}"
    wait_for "surface $app_pid" "$before"
    key "${@/#/-}"
}

# until_window_takes_keys: a window that has just got the keyboard is made active by the program only
# once it has applied the compositor's configure, and keys that come before are lost. So Shift+F10 is
# pressed, again if need be, until a menu appears (the field's edit menu, or the tiles' menu on a
# button), and Esc closes that menu.
until_window_takes_keys() {
    local before attempt
    for attempt in 1 2 3 4 5; do
        before=$(events)
        key "+$KEY_LEFTSHIFT +$KEY_F10"
        if appears "surface $app_pid" "$before" 30; then
            key "-$KEY_F10 -$KEY_LEFTSHIFT"
            before=$(events)
            key "$KEY_ESC"
            wait_for "gone $app_pid" "$before"
            return 0
        fi
        key "-$KEY_F10 -$KEY_LEFTSHIFT"
        echo "the window did not take Shift+F10 yet (attempt $attempt)"
    done
    fail "the window never opened a menu on Shift+F10"
}

# start_program: starts the program as a Wayland session would, with a fresh settings folder (so a
# copy is made at the default choices: x4, transparent, black ink), and waits until its window holds
# the keyboard, which only a native Wayland client of this compositor can, and takes keys.
start_program() {
    rm -rf "$scratch/config"
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland XDG_CONFIG_HOME="$scratch/config" \
        "$program" 2>"$scratch/program.err" &
    app_pid=$!
    wait_for "focus $app_pid"
    until_window_takes_keys
}

# end_with_escape: Esc must end the program with status 0.
end_with_escape() {
    local status=0
    key "$KEY_ESC"
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "Esc did not end the program"
    wait "$app_pid" || status=$?
    app_pid=
    [ -s "$scratch/program.err" ] && { echo "the program's standard error:"; cat "$scratch/program.err"; }
    [ "$status" = 0 ] || fail "exit status $status after Esc"
    echo "Esc ended the program with status 0"
}

start_program
echo "the window is up as a Wayland client and takes keys"
end_with_escape

# Tab moves from 中文姓名 to 预览; Shift+F10 there opens the menu of the six tiles; 1 opens the first
# tile's submenu, whose first entry, 复制图片, is then the current one; Enter chooses it.
start_program
key "$KEY_TAB"
press_until_menu "$KEY_LEFTSHIFT" "$KEY_F10"
press_until_menu "$KEY_1"
key "$KEY_ENTER"

types=
for _ in $(seq 50); do
    types=$(timeout 5 wl-paste --list-types 2>/dev/null || true)
    grep -qx 'image/png' <<<"$types" && break
    sleep 0.2
done
echo "clipboard offers: $(tr '\n' ' ' <<<"$types")"
grep -qx 'image/png' <<<"$types" || fail "no PNG on the Wayland clipboard"
timeout 5 wl-paste --type image/png >"$scratch/copied.png"
seen=$(identify -format '%m %w %h %[channels]' "$scratch/copied.png")
echo "copied: $seen"
# The tile at x4 (720 x 400), widened where the name reaches beyond the tile (as in menu_xvfb.sh).
read -r format width height channels <<<"$seen"
[[ "$format" == PNG && "$height" == 400 && "$width" -ge 720 && "$channels" == srgba* ]] ||
    fail "expected a PNG with alpha, 400 high and at least 720 wide"
# The same pixels as the first tile that the command line draws at the same choices. (Not the same
# bytes: Qt's Wayland clipboard encodes the image again rather than pass on the program's PNG.)
"$program" --chinese 砚溪岚舍 --english morilane --tile 1 --scale 4 --background transparent --ink black \
    -o "$scratch/expected.png"
differing=$(compare -metric AE "$scratch/copied.png" "$scratch/expected.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the copied picture is not the first tile at x4: $differing pixels differ"

# wl-paste took the keyboard to read the clipboard. Super+Tab, the compositor's window switcher, gives
# it back: the switcher takes the focus while it runs and gives it to the window it chose when Super
# is released. Esc must end the program after its menus and the clipboard have been used too.
key "+$KEY_LEFTMETA"
before=$(events)
key "$KEY_TAB"
wait_for "focus 0" "$before"
before=$(events)
key "-$KEY_LEFTMETA"
wait_for "focus $app_pid" "$before"
until_window_takes_keys
end_with_escape
echo "the Wayland window started, copied its tile to the clipboard and ended on Esc with status 0, twice"
