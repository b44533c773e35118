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
for _ in $(seq 200); do
    [[ -S $runtime/$socket ]] && break
    kill -0 $weston 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
    sleep 0.05
done
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
status=0
"$@" || status=$?
exit $status
