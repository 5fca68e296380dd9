#!/usr/bin/env bash
# The program worked through AT-SPI alone (settings_through_atspi.py), in a D-Bus session of its own,
# on the X display in DISPLAY (`make check-atspi` gives it a private one, Xvfb with openbox).
#
#   tests/atspi/run.sh <Settings executable> <output folder>
set -euo pipefail

program=$(realpath "$1")
out=$(realpath -m "$2")
[[ -n ${DISPLAY:-} ]] || { echo "FAILED: no X display: run it through make check-atspi" >&2; exit 1; }
mkdir -p "$out"
export XDG_RUNTIME_DIR="$out/xdg-runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Debian's pyatspi is built for the system's own Python. The session's bus keeps its own complaints
# (it may not raise its file limit in a container) in dbus.log; the test's own words reach the caller.
exec 3>&2
exec dbus-run-session -- bash -c 'exec 2>&3 3>&-; exec /usr/bin/python3 "$@"' bash \
  "$(dirname "$0")/settings_through_atspi.py" "$program" "$out" 2>"$out/dbus.log"
