#!/usr/bin/env bash
# Application benchmark on a private X server. Measures the calendar in its idle states against two
# baselines built in the same tree, alternately in the same run:
#   minimal - the smallest JUCE application with one always-on-top window (the framework's floor);
#   floor   - the same window plus a 33 ms timer that asks for the pointer position once per tick
#             (what an idle ghost must cost at the least).
#   minimal-640 - the minimal window at the calendar's full size (640 x 700), for peak memory.
# Calendar states:
#   ghost         - idle ghost, the pointer never moved since launch;
#   ghost-moved   - idle ghost after the pointer moved about elsewhere on the screen;
#   full          - idle full window (pinned), the pointer resting inside it;
#   blocked       - the pointer resting on the ghost while another member's full window is up (the
#                   test fixture, started full; unpinned, as only an unpinned one blocks, and it stays
#                   up because the pointer never entered it), so the ghost may not grow.
# Figures per state: CPU per minute (exact run time from /proc/PID/task/*/schedstat, field 1, summed
# over the threads) and its ratio to the minimal window and to the floor; wakeups per second
# (schedstat field 3: timeslices run, all threads);
# X requests per second (every program runs through an xtrace proxy, which counts the requests it
# forwards; the baselines go through it too, so the ratios stay fair); file writes per second (files
# renamed into place or closed after writing in the data folders, counted with inotify, for all
# members together), and the busiest single file; launch to window on screen; peak resident memory
# (VmHWM). Medians over the runs.
# Usage: bench/application.sh [build-folder] [runs] [idle-seconds]   (defaults: build 3 60)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-3}"
idle_seconds="${3:-60}"
find_program() { find "$build/$1" -type f -name "$2" -perm -u+x | head -1; }
app=$(find_program src vorlix_calendar)
minimal=$(find_program bench 'Minimal Window')
floor=$(find_program bench 'Floor Window')
fixture=$(find_program tests 'VORLIX Fixture')
for p in "$app" "$minimal" "$floor" "$fixture"; do
  [ -x "$p" ] || { echo "missing program; build vorlix_calendar vorlix_minimal_window vorlix_floor_window vorlix_family_fixture" >&2; exit 1; }
done
command -v xtrace >/dev/null || { echo "needs xtrace (Debian package xtrace)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 3> "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/displayfd")"
fake_display=$(( $(head -1 "$work/displayfd") + 50 ))

median() { sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "n/a"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
# run ns, wait ns, timeslices, summed over the process's threads: the framework's timer thread
# does a good part of an idle window's work, and /proc/PID/schedstat alone is the main thread's.
schedstat() { cat /proc/"$1"/task/*/schedstat | awk '{r += $1; w += $2; s += $3} END {printf "%.0f %.0f %.0f\n", r, w, s}'; }
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
x_requests() { grep -c 'Request(' "$1" 2>/dev/null || true; }
now_ns() { date +%s%N; }

new_home() {
  local home; home=$(mktemp -d -p "$work")
  mkdir -p "$home/.config/VORLIX/Core" "$home/.config/VORLIX/GhostLayout" "$home/.config/VORLIX/Calendar" "$home/runtime"
  chmod 700 "$home/runtime"
  echo "$home"
}
pin() { # pin <home> <identifier>: the member's full window stays up
  printf '{"schemaVersion": 1, "settings": {"pinned": true}}' > "$1/.config/VORLIX/Core/$2.json"
}

# launch <home> <log> <title> <program> [env...]: starts the program through xtrace; sets pid, wid, launch_ms
launch() {
  local home="$1" log="$2" title="$3" program="$4"; shift 4
  local start; start=$(now_ns)
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" "$@" \
    xtrace -n -D ":$fake_display" -o "$log" -- "$program" >/dev/null 2>&1 &
  local proxy=$!
  pids+=($proxy)
  wid=""
  for _ in $(seq 4000); do
    wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.005
  done
  launch_ms=$(( ($(now_ns) - start) / 1000000 ))
  pid=$(pgrep -P "$proxy" | head -1)
  pids=("$pid" "${pids[@]}")
  fake_display=$((fake_display + 1))
}

stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}

# idle_window <home> <label>: measures pid over idle_seconds and appends a line to $work/<label>
idle_window() {
  local home="$1" label="$2" a b r0 r1 c0 c1 w0 w1 counter
  python3 bench/count_file_writes.py "$home/.config/VORLIX/Core" "$home/.config/VORLIX/GhostLayout" \
    "$home/.config/VORLIX/Calendar" > "$work/writes" &
  counter=$!
  read -r a _ c0 < <(schedstat "$pid")
  r0=$(x_requests "$xlog"); w0=$(now_ns)
  sleep "$idle_seconds"
  read -r b _ c1 < <(schedstat "$pid")
  r1=$(x_requests "$xlog"); w1=$(now_ns)
  kill -TERM "$counter"; wait "$counter" || true
  local s; s=$(awk -v a="$w0" -v b="$w1" 'BEGIN {print (b - a) / 1e9}')
  local writes; read -r writes busiest < "$work/writes"
  awk -v ns=$((b - a)) -v c=$((c1 - c0)) -v r=$((r1 - r0)) -v w="$writes" -v m="$busiest" -v s="$s" \
      -v l="$launch_ms" -v k="$(peak_kb "$pid")" \
      'BEGIN {printf "%.0f %.1f %.1f %.2f %.2f %d %d\n", ns / 1e6 * 60 / s, c / s, r / s, w / s, m / s, l, k}' \
      >> "$work/$label"
}

pointer_rest() { xdotool mousemove "$1" "$2"; sleep 0.05; xdotool mousemove $(($1 + 2)) $(($2 + 2)); }
centre_of() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2)); }
settle() { sleep 2; }

baseline() { # baseline <program> <title> <label> [env...]
  local home program="$1" title="$2" label="$3"; shift 3
  home=$(new_home); xlog="$work/x-$label"
  xdotool mousemove 10 1070
  launch "$home" "$xlog" "$title" "$program" "$@"
  settle; idle_window "$home" "$label"; stop_all
}

calendar_state() { # calendar_state <state>
  local home state="$1" fixture_home; home=$(new_home); xlog="$work/x-$state"
  xdotool mousemove 10 1070
  case "$state" in
    full) pin "$home" vorlixlabs.calendar ;;
    blocked)
      launch "$home" "$work/x-fixture" "VORLIX Fixture 1 1.0.0" "$fixture" VORLIX_FIXTURE_MEMBER=1 VORLIX_FIXTURE_START=full
      settle ;;
  esac
  launch "$home" "$xlog" "VORLIX Calendar 1.0.0" "$app"
  local app_pid=$pid app_launch=$launch_ms
  settle
  case "$state" in
    ghost-moved) # about the screen, never over the ghost (nor near it), ending far from it
      eval "$(xdotool getwindowgeometry --shell "$wid")"
      for p in "100 100" "960 60" "1820 100" "1820 980" "960 1020" "100 980" "60 540" "1860 540"; do
        read -r px py <<< "$p"
        if (( px < X - 40 || px > X + WIDTH + 40 || py < Y - 40 || py > Y + HEIGHT + 40 )); then
          xdotool mousemove "$px" "$py"; sleep 0.2
        fi
      done ;;
    full)
      read -r cx cy < <(centre_of "$wid"); pointer_rest "$cx" "$cy"; sleep 2
      read -r cx cy < <(centre_of "$wid"); pointer_rest "$cx" "$cy" ;;
    blocked)
      read -r cx cy < <(centre_of "$wid"); pointer_rest "$cx" "$cy" ;;
  esac
  settle
  pid=$app_pid; launch_ms=$app_launch
  idle_window "$home" "$state"; stop_all
}

states=(ghost ghost-moved full blocked)
for run in $(seq "$runs"); do
  baseline "$minimal" "Minimal Window" minimal
  calendar_state ghost
  baseline "$floor" "Floor Window" floor
  calendar_state ghost-moved
  baseline "$minimal" "Minimal Window" minimal
  calendar_state full
  baseline "$floor" "Floor Window" floor
  calendar_state blocked
  baseline "$minimal" "Minimal Window" minimal-640 VORLIX_BENCH_WINDOW_SIZE=640x700
done

col() { awk -v c="$2" '{print $c}' "$work/$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }
min_cpu=$(col minimal 1); floor_cpu=$(col floor 1)
echo "Idle windows of ${idle_seconds}s, median of $runs runs; calendar and baselines alternate in one run."
printf "%-12s %9s %7s %7s %9s %9s %9s %9s %8s %9s %6s\n" state "cpu ms/min" "x min" "x floor" "wakeup/s" "Xreq/s" "writes/s" "1 file/s" "launch" "VmHWM kB" "x min"
for label in minimal minimal-640 floor "${states[@]}"; do
  cpu=$(col "$label" 1)
  printf "%-12s %9s %7s %7s %9s %9s %9s %9s %8s %9s %6s\n" "$label" "$cpu" "$(ratio "$cpu" "$min_cpu")" \
    "$(ratio "$cpu" "$floor_cpu")" "$(col "$label" 2)" "$(col "$label" 3)" "$(col "$label" 4)" "$(col "$label" 5)" \
    "$(col "$label" 6)" "$(col "$label" 7)" "$(ratio "$(col "$label" 7)" "$(col minimal 7)")"
done
