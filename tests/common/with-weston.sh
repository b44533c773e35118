#!/usr/bin/env bash
# Runs a command as a client of a headless Wayland compositor of its own, which ends with it.
#   with-weston.sh command [argument ...]
set -euo pipefail
runtime=$(mktemp -d) # the compositor's socket lives here, private as Wayland wants it
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=dorvak-test
weston --backend=headless-backend.so --socket=$socket --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null; wait $weston 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 600); do # 30 s
    [[ -S $runtime/$socket ]] && break
    kill -0 $weston 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
    sleep 0.05
done
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# Qt's window decorations ask the graphics driver (Mesa's EGL) whether it could draw them,
# which loads and leaves it, leaking as it does on some machines and not others: the windows
# here draw in shared memory, with the compositor's frames or none.
export QT_WAYLAND_DISABLE_WINDOWDECORATION=1
unset DISPLAY
status=0
"$@" || status=$?
exit $status
