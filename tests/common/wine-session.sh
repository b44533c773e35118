#!/usr/bin/env bash
# The Wine session of a build's Windows tests, in the prefix WINEPREFIX:
#   wine-session.sh start [KeepSession.exe]
#                           makes the prefix when it is missing (about 15 s, once), starts a
#                           virtual X display for the windows, and keeps a wineserver alive,
#                           and with KeepSession.exe Wine's desktop too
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
    rm -f "$displayfile" "$WINEPREFIX.keeper"
}

case ${1:-} in
start)
    stop
    # A screen like a small laptop's; windows are drawn by Wine itself, frames included, as
    # there is no window manager.
    Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 1024x768x24 5>"$displayfile.new" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 600); do # 30 s
        [[ -s $displayfile.new ]] && break
        sleep 0.05
    done
    [[ -s $displayfile.new ]] || { echo "Xvfb n'a pas démarré" >&2; exit 1; }
    export DISPLAY=":$(head -n 1 "$displayfile.new")"
    # A 40-pixel panel at the bottom, as a desktop's taskbar takes: the work area that Wine
    # reports for the monitor is the rest of the screen.
    xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1024,728
    mv "$displayfile.new" "$displayfile"
    [[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1
    # The server that made the prefix would end three seconds after its last program, and the
    # next program would pay for a new one and Wine's desktop again: one that stays replaces it.
    wineserver -k 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineboot >/dev/null 2>&1
    # Wine ends its desktop a moment after the prefix's last program and starts it again for
    # the next: a window test starting as it ends could not create its windows. A program
    # that lives for the session keeps the desktop up; it says so once the desktop is there.
    if [[ -n ${2:-} ]]; then
        ready=$WINEPREFIX.keeper
        wine "$2" </dev/null >"$ready" 2>/dev/null &
        for _ in $(seq 1200); do # a minute
            grep -q . "$ready" 2>/dev/null && break
            sleep 0.05
        done
        grep -q '^prête' "$ready" || { echo "Wine : pas de bureau : $(cat "$ready")" >&2; exit 1; }
    fi
    ;;
stop)
    stop
    ;;
*)
    echo "usage : wine-session.sh start|stop" >&2
    exit 2
    ;;
esac
