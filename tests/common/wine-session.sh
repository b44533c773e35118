#!/usr/bin/env bash
# The Wine session of a build's Windows tests, in the prefix WINEPREFIX:
#   wine-session.sh start   makes the prefix when it is missing (about 15 s, once), starts a
#                           virtual X display for the windows, and keeps a wineserver alive
#   wine-session.sh stop    ends them
# The display's name is left in $WINEPREFIX/display, where cmake/wine-run finds it. Wine's
# desktop takes the display of the session that starts it, so every program of the prefix
# shares this one.
set -euo pipefail
: "${WINEPREFIX:?}"
export WINEPREFIX WINEDEBUG=-all
displayfile=$WINEPREFIX.display
pidfile=$WINEPREFIX.xvfb

stop() {
    wineserver -k 2>/dev/null || true
    if [[ -f $pidfile ]]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
        rm -f "$pidfile"
    fi
    rm -f "$displayfile"
}

case ${1:-} in
start)
    stop
    # A screen like a small laptop's; windows are drawn by Wine itself, frames included, as
    # there is no window manager.
    Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 1024x768x24 5>"$displayfile.new" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
        [[ -s $displayfile.new ]] && break
        sleep 0.05
    done
    [[ -s $displayfile.new ]] || { echo "Xvfb n'a pas démarré" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$displayfile.new")"
    mv "$displayfile.new" "$displayfile"
    [[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1
    # The server that made the prefix would end three seconds after its last program, and the
    # next program would pay for a new one and Wine's desktop again: one that stays replaces it.
    wineserver -k 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineboot >/dev/null 2>&1
    ;;
stop)
    stop
    ;;
*)
    echo "usage : wine-session.sh start|stop" >&2
    exit 2
    ;;
esac
