# Set-up shared by the benchmark scripts (sourced, not run): an X server and a wineserver of the
# bench's own, so the CPU they spend can be read and nothing of another run's counts, and a
# second wineserver (of a prefix of its own) for the bench's cameras, so the requests and CPU of
# the cameras are never charged to the program measured.
#
# Before sourcing: `root` (the checkout) and, to pin everything to some cores as the product's
# target machines have, `bench_cpus` (a taskset list such as 0,1; empty runs on every core; the
# bench scripts default it to 0,1 and keep what the caller set). With `bench_trace` naming a
# file, the bench's wineserver writes its request trace there (scripts/count-server-requests
# counts it; tracing slows everything, so CPU figures of such a run do not count).
# After it: WINEPREFIX, DISPLAY and sound set; `xvfb` and `server` hold the X server's and the
# wineserver's process ids; `bench_work` is a scratch folder removed at exit; `on_bench_cpus CMD`
# runs a command on the bench's cores; `start_camera_server` starts the cameras'
# wineserver, after which `on_camera_server CMD` runs a command in the cameras' prefix; `ticks PID` reads a process's user + system clock
# ticks, `hz` the ticks a second; `measured_phase PROGRAM ARGS...` runs a benchmark program and adds what the X
# server and the wineserver spent while it measured, `live_phase SECONDS PHASE [PORT]` one phase
# of LiveBench (modules/b_series/bench);
# `bench_stop MESSAGE` ends the bench saying why. A bench that stops for any other reason says
# with which status. The X server and the wineservers end with the script.
. "$root/scripts/env.sh"
bench_cpus=${bench_cpus-0,1}
bench_trace=${bench_trace:-}
# A prefix of the benches' own: a bench never ends the server of tests running in this checkout.
export WINEPREFIX="$root/build/x86_64/wineprefix-bench" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$root/scripts/asound-null.conf"
camera_prefix="$root/build/x86_64/wineprefix-cameras"

bench_stop() {
  echo "bench: $*" >&2
  bench_stopped=1
  exit 1
}
bench_stopped=
bench_exit() {
  rc=$?
  [ "$rc" -eq 0 ] || [ -n "$bench_stopped" ] || echo "bench: stopped with status $rc (a step of the set-up or a phase failed)" >&2
  bench_cleanup
}
trap bench_exit EXIT
trap 'exit 130' INT TERM

on_bench_cpus() {
  if [ -n "$bench_cpus" ]; then taskset -c "$bench_cpus" "$@"; else "$@"; fi
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
xvfb=
camera_server_up=
bench_work=$(mktemp -d)
bench_cleanup() {
  "$WINESERVER64" -k 2>/dev/null || true
  [ -z "$camera_server_up" ] || WINEPREFIX="$camera_prefix" "$WINESERVER64" -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$bench_work"
}

# The wineserver of a prefix, found by its environment.
server_of() {
  for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
    # A server that ended meanwhile has no environment left to read.
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$1"; then
      echo "$pid"
    fi
  done | tail -n 1
}

[ -z "$bench_cpus" ] || taskset -c "$bench_cpus" true 2>/dev/null || bench_stop "bench_cpus=$bench_cpus names no usable core"

bench_fifo=$(mktemp -u); mkfifo "$bench_fifo"
# Started as a plain command (not through the function, which would run in a subshell of its
# own), so $! is the X server itself: its CPU is read and it is ended by that id.
bench_taskset=
[ -z "$bench_cpus" ] || bench_taskset="taskset -c $bench_cpus"
$bench_taskset Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$bench_fifo" >/dev/null 2>&1 &
xvfb=$!
read -r bench_display <"$bench_fifo" || true
rm -f "$bench_fifo"
[ -n "$bench_display" ] || bench_stop "Xvfb did not start"
export DISPLAY=":$bench_display"

# A fresh prefix is made first (its making leaves a server of its own behind for a while).
"$root/scripts/wine-prefix" || bench_stop "the Wine prefix $WINEPREFIX could not be made"
# A server already running for this prefix may run on other cores and would not be counted.
"$WINESERVER64" -k 2>/dev/null || true
"$WINESERVER64" -w 2>/dev/null || true
if [ -n "$bench_trace" ]; then
  on_bench_cpus "$WINESERVER64" -f -p -d1 </dev/null >/dev/null 2>"$bench_trace" &
  sleep 1
else
  on_bench_cpus "$WINESERVER64" -p </dev/null >/dev/null 2>&1 ||
    bench_stop "no wineserver of the bench's own could be started for $WINEPREFIX (another still runs?)"
fi
# Wine's own services start with the first program; started here, they hold no pipe of ours.
on_bench_cpus "$WINE64" wineboot </dev/null >/dev/null 2>&1 || true
server=$(server_of "$WINEPREFIX")
[ -n "$server" ] || bench_stop "no wineserver for $WINEPREFIX"

# The cameras' prefix and server: start_camera_server (in the script itself, not in a subshell)
# once before on_camera_server runs a camera there.
start_camera_server() {
  [ -z "$camera_server_up" ] || return 0
  WINEPREFIX="$camera_prefix" "$root/scripts/wine-prefix" || bench_stop "the cameras' Wine prefix could not be made"
  WINEPREFIX="$camera_prefix" "$WINESERVER64" -k 2>/dev/null || true
  WINEPREFIX="$camera_prefix" "$WINESERVER64" -w 2>/dev/null || true
  WINEPREFIX="$camera_prefix" on_bench_cpus "$WINESERVER64" -p </dev/null >/dev/null 2>&1 ||
    bench_stop "no wineserver could be started for the cameras' prefix"
  WINEPREFIX="$camera_prefix" on_bench_cpus "$WINE64" wineboot </dev/null >/dev/null 2>&1 || true
  camera_server_up=1
}
on_camera_server() { WINEPREFIX="$camera_prefix" "$@"; }

# measured_share LINE XTICKS SERVERTICKS T0 T1: what the X server and the wineserver spent over
# a measured span (their clock ticks, the span's start and end), and the picture's whole cost
# with them from the program's line "measured pictures=<n> cpu=<seconds> bare=<ms>".
measured_share() {
  pictures=$(printf '%s' "$1" | sed -n 's/.*pictures=\([0-9]*\).*/\1/p')
  cpu=$(printf '%s' "$1" | sed -n 's/.*cpu=\([0-9.]*\).*/\1/p')
  bare=$(printf '%s' "$1" | sed -n 's/.*bare=\([0-9.]*\).*/\1/p')
  awk -v x="$2" -v s="$3" -v hz="$hz" -v t0="$4" -v t1="$5" -v p="${pictures:-0}" -v c="${cpu:-0}" -v b="${bare:-0}" \
      -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    w = t1 - t0; printf "    and: X server %.2f, wineserver %.2f busy cores (load average %s)", x / hz / w, s / hz / w, load
    if (p > 0) {
      all = 1000 * (c + (x + s) / hz) / p
      printf "\n    all in: %.3f ms CPU per picture", all
      if (b > 0) printf " (%.2fx bare decode)", all / b
      printf ": process %.3f, X server %.3f, wineserver %.3f", 1000 * c / p, 1000 * x / hz / p, 1000 * s / hz / p
    } }'
}

# measured_phase PROGRAM ARGS...: runs a benchmark program of build/x86_64/bin on the bench's
# cores and prints its lines, adding to a measured span's result what the X server and the
# wineserver spent meanwhile and the picture's whole cost with them. A "pictures:" header is
# shown only for a decode phase.
measured_phase() {
  program=$1
  shift
  (cd "$root/build/x86_64/bin" && on_bench_cpus "$WINE64" "$program" "$@" 2>&1) | {
    x0=; s0=; t0=; extra=
    while IFS= read -r line; do
      line=$(printf '%s' "$line" | tr -d '\r')
      case "$line" in
        measuring*) x0=$(ticks "$xvfb"); s0=$(ticks "$server"); t0=$(date +%s.%N) ;;
        measured*) x1=$(ticks "$xvfb"); s1=$(ticks "$server"); t1=$(date +%s.%N)
          echo "    ($line)"
          extra=$(measured_share "$line" "$((x1 - x0))" "$((s1 - s0))" "$t0" "$t1") ;;
        pictures:*) case " $* " in *" decode "*) echo "$line" ;; esac ;;
        ALSA*|*fixme*) ;;
        *) echo "$line"; [ -n "$extra" ] && echo "$extra"; extra= ;;
      esac
    done
  }
}

# live_phase SECONDS PHASE [PORT]: one phase of LiveBench (modules/b_series/bench).
live_phase() { measured_phase LiveBench.exe "$@"; }
