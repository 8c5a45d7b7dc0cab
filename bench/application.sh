#!/usr/bin/env bash
# Application benchmark on a private X server. Prints, as medians over several runs and as ratios
# to a minimal JUCE window application built in the same tree (the framework's floor):
#   - time from launch to the window on screen (the calendar starts as a ghost);
#   - CPU time per minute of an idle ghost and of an idle full window;
#   - peak resident memory.
# Usage: bench/application.sh [build-folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-5}"
idle_seconds=10
app="$build/src/vorlix_calendar_artefacts/RelWithDebInfo/vorlix_calendar"
floor="$build/bench/vorlix_minimal_window_artefacts/RelWithDebInfo/Minimal Window"
[ -x "$app" ] || app=$(find "$build/src" -type f -name vorlix_calendar -perm -u+x | head -1)
[ -x "$floor" ] || floor=$(find "$build/bench" -type f -name 'Minimal Window' -perm -u+x | head -1)

work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3> "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/displayfd")"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }

# measure <program> <window name> <grow: yes|no> -> "launch_ms idle_ghost_cpu_ms_per_min idle_full_cpu_ms_per_min peak_kb"
measure() {
  local program="$1" name="$2" grow="$3" home pid start end wid t0 t1 ghost_cpu full_cpu
  home=$(mktemp -d -p "$work")
  mkdir -p "$home/.config" "$home/runtime"; chmod 700 "$home/runtime"
  xdotool mousemove 10 1070
  start=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" "$program" >/dev/null 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 2000); do
    wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.005
  done
  end=$(date +%s%N)
  sleep 1
  t0=$(cpu_ticks $pid); sleep $idle_seconds; t1=$(cpu_ticks $pid)
  ghost_cpu=$(( (t1 - t0) * 1000 * 60 / ticks / idle_seconds ))
  full_cpu=$ghost_cpu
  if [ "$grow" = yes ]; then
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); sleep 0.05
    xdotool mousemove $((X + WIDTH / 2 + 2)) $((Y + HEIGHT / 2 + 2)); sleep 1.5
    t0=$(cpu_ticks $pid); sleep $idle_seconds; t1=$(cpu_ticks $pid)
    full_cpu=$(( (t1 - t0) * 1000 * 60 / ticks / idle_seconds ))
  fi
  echo "$(( (end - start) / 1000000 )) $ghost_cpu $full_cpu $(peak_kb $pid)"
  kill $pid; wait $pid 2>/dev/null || true
}

: > "$work/app"; : > "$work/floor"
for run in $(seq "$runs"); do
  measure "$app" "VORLIX Calendar 1.0.0" yes >> "$work/app"
  measure "$floor" "Minimal Window" no >> "$work/floor"
done

report() {
  local column="$1" label="$2" unit="$3" a f
  a=$(awk "{print \$$column}" "$work/app" | median)
  f=$(awk "{print \$$column}" "$work/floor" | median)
  awk -v l="$label" -v a="$a" -v f="$f" -v u="$unit" 'BEGIN {r = (f > 0) ? sprintf("%.2f", a / f) : "n/a"; printf "%-38s %10s %-8s floor %10s %-8s ratio %s\n", l, a, u, f, u, r}'
}
echo "VORLIX Calendar against a minimal JUCE window (median of $runs runs, idle periods of ${idle_seconds}s)"
report 1 "launch to window on screen" ms
report 2 "CPU per minute, idle ghost" ms
report 3 "CPU per minute, idle full window" ms
report 4 "peak resident memory" KiB
