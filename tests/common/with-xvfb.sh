#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, which ends with it.
#   with-xvfb.sh WIDTHxHEIGHT [X,Y,WIDTH,HEIGHT] -- command [argument ...]
# The optional rectangle is the desktop's work area, as a desktop with a panel announces it
# (_NET_WORKAREA on the root window).
set -euo pipefail
size=$1
shift
workarea=""
if [[ $1 != -- ]]; then
    workarea=$1
    shift
fi
shift

displayfile=$(mktemp)
Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 "${size}x24" 5>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 600); do # 30 s
    [[ -s $displayfile ]] && break
    kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$displayfile")"
if [[ -n $workarea ]]; then
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "${workarea//,/, }"
fi
status=0
"$@" || status=$?
exit $status
