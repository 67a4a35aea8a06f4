#!/bin/sh
# Takes the help pages' pictures from the real designer on a virtual X
# screen and writes them into help/pages/pictures. Run it after a build:
#   help/screenshots.sh [BUILD-DIR]        (default: build/default)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/default}" && pwd)
out=$here/pages/pictures
work=$(mktemp -d)
xvfb=""
designer=""
cleanup() {
    [ -n "$designer" ] && kill "$designer" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    tries=$1
    shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
wait_for 100 test -s "$work/display" || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
export HOME="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb

# The sample console's document is a project the designer opens.
"$build/tools/omtool" make-sample "$work/sample" >/dev/null
cp "$work/sample/Ombrix.dat" "$work/sample/Sample.omd"

shot() {  # shot TITLE-PATTERN NAME
    id=$(xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    "$build/help/help_window_shot" "$id" "$out/$2.png"
    echo "screenshots: $out/$2.png"
}

mkdir -p "$out"
(cd "$work/sample" && exec "$build/designer/OMDev" "$work/sample/Sample.omd") &
designer=$!
wait_for 200 xdotool search --onlyvisible --name '^Ombrix Developer - ' ||
    { echo "screenshots: the designer's window did not open" >&2; exit 1; }
shot '^Ombrix Developer - ' designer

# A dialog opened from the keyboard in the main window, taken, then closed.
dialog() {  # dialog KEYS TITLE NAME
    main=$(xdotool search --onlyvisible --name '^Ombrix Developer - ' | head -n 1)
    xdotool windowfocus --sync "$main" key "$1"
    wait_for 100 xdotool search --onlyvisible --name "^$2\$" ||
        { echo "screenshots: \"$2\" did not open" >&2; exit 1; }
    shot "^$2\$" "$3"
    xdotool windowfocus --sync "$id" key Escape
    wait_for 100 sh -c "! xdotool search --onlyvisible --name '^$2\$'" ||
        { echo "screenshots: \"$2\" did not close" >&2; exit 1; }
}
dialog ctrl+d 'Project Settings' settings
dialog ctrl+p 'Frame Properties' frame
