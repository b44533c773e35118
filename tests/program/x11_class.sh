#!/usr/bin/env bash
# The window's X11 class is the desktop entry's StartupWMClass, by which docks and window
# switchers match the window to its entry and icon.
#   x11_class.sh program desktop-entry   (on a display of its own: see with-xvfb.sh)
set -euo pipefail
program=$1
entry=$2
expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT
line=""
for _ in $(seq 600); do # 30 s
    line=$(xwininfo -root -tree | grep '"Calcul des cl.* RIB": (' || true)
    [[ -n $line ]] && break
    sleep 0.05
done
[[ -n $line ]] || { echo "the window did not show" >&2; exit 1; }
class=$(sed -E 's/.*: \("[^"]*" "([^"]*)"\).*/\1/' <<<"$line")
if [[ -z $expected || $class != "$expected" ]]; then
    echo "X11 class « $class », StartupWMClass « $expected »" >&2
    exit 1
fi
