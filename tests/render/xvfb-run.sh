#!/bin/sh
# Runs a command on a private virtual X display (1080x1920, 24-bit) with Mesa's software
# renderer. Xvfb picks a free display number itself, so parallel test runs do not collide. SDL
# is held to X11: should it fail to reach the display it says so, instead of opening its window
# on another video back end where nothing can see or click it.
set -eu
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
i=0
while [ ! -s "$tmp/display" ]; do
    i=$((i + 1))
    if [ "$i" -gt 200 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "xvfb-run.sh: Xvfb did not start" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
