#!/usr/bin/env bash
# Starts the instrument simulator, points halvex at it and runs build/src/halvex with the given
# arguments; the simulator stops when the program ends. The simulator answers in the time the
# instrument takes (a reading, a move, a blank, a lamp), so the program is tried at its pace.
#   HALVEX_SIM_OPTIONS   extra simulator options, e.g. "--sample-abs 0.5 --fault ge:split", or
#                        "--instant" for answers at once
#                        (see build/tools/instrument_sim/halvex-instrument-sim --help)
# The program starts in the folder this was started from, so a file named by a relative path
# is found there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sim=$root/build/tools/instrument_sim/halvex-instrument-sim
program=$root/build/src/halvex
for f in "$sim" "$program"; do
  [ -x "$f" ] || { echo "$f is missing: build first (./run --simulator builds both)" >&2; exit 1; }
done

# shellcheck disable=SC2086  # the options are meant to be split into words
coproc SIM { exec "$sim" ${HALVEX_SIM_OPTIONS:-}; }
sim_pid=$SIM_PID
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT

device=""
read -r -t 10 device <&"${SIM[0]}" || true
if [ -z "$device" ]; then
  echo "the simulator did not start" >&2
  exit 1
fi
echo "instrument simulator on $device" >&2

export HALVEX_SERIAL_PORTS="$device"
status=0
"$program" "$@" || status=$?
exit "$status"
