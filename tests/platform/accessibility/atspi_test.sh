#!/usr/bin/env bash
# Vorle read over AT-SPI as a screen reader reads it: a private session bus,
# a private X server with a window manager, the accessibility bus, and then
# the checks of atspi_test.py (or another script given), which start the
# program themselves. Exits 77, which ctest counts as skipped, when a part
# of that desktop is not installed. Every process started here is ended
# here, by its own id.
#   atspi_test.sh VORLE [SCRIPT [ARGS...]]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
# The system's Python: the one that pyatspi is installed for.
python=/usr/bin/python3

skip() {
    echo "skipped: $1"
    exit 77
}
[ $# -ge 1 ] || { echo "usage: $0 VORLE [SCRIPT [ARGS...]]" >&2; exit 2; }
for tool in dbus-run-session Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$launcher" ] || skip "at-spi-bus-launcher (at-spi2-core) is not installed"
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi (python3-pyatspi) is not installed"

# A session bus of our own, so that nothing of the desktop we run on (if
# any) hears of us and the bus ends with the test.
if [ -z "${VORLE_ATSPI_INSIDE:-}" ]; then
    VORLE_ATSPI_INSIDE=1 exec dbus-run-session -- "$0" "$@"
fi

vorle=$(realpath "$1")
script=${2:-$here/atspi_test.py}
shift $(($# >= 2 ? 2 : 1))

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

wait_for() {  # seconds description command...
    local deadline=$((SECONDS + $1)) what=$2
    shift 2
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            echo "atspi_test: $what did not happen in time" >&2
            return 1
        fi
        sleep 0.05
    done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 30 "Xvfb start" test -s "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 30 "openbox start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { cat "$work/openbox.log" >&2; exit 1; }

# The accessibility bus, as a desktop session starts it; its registry
# daemon is started on that bus when first asked for.
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
wait_for 30 "the accessibility bus" sh -c 'xprop -root AT_SPI_BUS | grep -q unix' ||
    { cat "$work/launcher.log" >&2; exit 1; }

export PELLIX_DISPLAY=sdl SDL_VIDEODRIVER=x11 PELLIX_ZOOM=1
unset AT_SPI_BUS_ADDRESS
# In the background, so that a TERM from outside runs the traps at once.
"$python" "$script" "$vorle" "$work" "$@" &
pids+=($!)
wait $!
