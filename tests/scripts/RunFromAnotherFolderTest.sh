#!/usr/bin/env bash
# `run` and `run --simulator`, started from another folder, open the file named there by a
# relative path. The scripts run from a copy of the repository's layout that holds the built
# program and simulator and a bootstrap that builds nothing; the program runs offscreen with
# private settings and desktop folders, away from the user's display, session bus and desktop
# applications, and has opened the file once it remembers its path.
#   RunFromAnotherFolderTest.sh SOURCE_DIR PROGRAM SIMULATOR DATA_FILE
set -euo pipefail
source_dir=$1 program=$2 simulator=$3 data_file=$4
limit_s=60

work=$(mktemp -d)
started=""
# Whether a process of the group still runs (one that has ended and waits to be reaped writes
# nothing more).
group_runs() {
  local stat fields state group
  for stat in /proc/[0-9]*/stat; do
    { read -r fields <"$stat"; } 2>/dev/null || continue
    fields=${fields##*) } # state, parent, group, ...
    read -r state _ group _ <<<"$fields"
    [ "$group" = "$1" ] && [ "$state" != Z ] && return 0
  done
  return 1
}
# Stops everything the run started, the tools the program starts included (the program keeps
# them in its group), and waits until none of it runs: only then is its folder free to go.
stop_started() {
  if [ -n "$started" ]; then
    kill -TERM -- "-$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
    for ((tenth = 0; tenth < limit_s * 10; ++tenth)); do
      group_runs "$started" || break
      sleep 0.1
    done
    if group_runs "$started"; then
      echo "what the run started did not end" >&2
      kill -KILL -- "-$started" 2>/dev/null || true
      failures=$((failures + 1))
    fi
    started=""
  fi
}
trap 'stop_started; rm -rf "$work"' EXIT

repo=$work/repo
mkdir -p "$repo/scripts" "$repo/build/src" "$repo/build/tools/instrument_sim" "$work/data/samples"
cp "$source_dir/run" "$repo/"
cp "$source_dir/scripts/run-with-simulator.sh" "$repo/scripts/"
printf '#!/bin/sh\n' >"$repo/scripts/bootstrap.sh"
chmod +x "$repo/scripts/bootstrap.sh"
ln -s "$(readlink -f "$program")" "$repo/build/src/halvex"
ln -s "$(readlink -f "$simulator")" "$repo/build/tools/instrument_sim/halvex-instrument-sim"
name=$(basename "$data_file")
cp "$data_file" "$work/data/samples/$name"

failures=0
for mode in "" "--simulator"; do
  home=$work/home${mode}
  mkdir -p "$home/config" "$home/data" "$home/runtime"
  chmod 700 "$home/runtime"
  # In a session of its own, so that the scripts, the simulator and the program stop together.
  (
    cd "$work/data"
    export QT_QPA_PLATFORM=offscreen HALVEX_CONFIG_DIR=$home/config HALVEX_SIM_OPTIONS=--instant
    export HALVEX_SERIAL_PORTS=$home/no-port XDG_RUNTIME_DIR=$home/runtime XDG_CONFIG_HOME=$home/config
    export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_STATE_HOME=$home/state DBUS_SESSION_BUS_ADDRESS=disabled: HALVEX_DESKTOP_OPENER=true
    unset DISPLAY WAYLAND_DISPLAY
    exec setsid "$repo/run" $mode "samples/$name"
  ) >"$home/output.log" 2>&1 &
  started=$!
  wanted="Open File Path=$work/data/samples/$name"
  opened=false
  for ((tenth = 0; tenth < limit_s * 10; ++tenth)); do
    if grep -qF "$wanted" "$home/config/config.ini" 2>/dev/null; then
      opened=true
      break
    fi
    kill -0 "$started" 2>/dev/null || break
    sleep 0.1
  done
  stop_started
  if ! $opened; then
    echo "run ${mode:-(no option)}: the program did not open samples/$name from $work/data" >&2
    cat "$home/output.log" "$home/config/config.ini" >&2 2>/dev/null || true
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
