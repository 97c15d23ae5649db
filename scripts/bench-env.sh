# Set-up shared by the benchmark scripts (sourced, not run): an X server and a wineserver of the
# bench's own, so the CPU they spend can be read and nothing of another run's counts.
#
# Before sourcing: `root` (the checkout) and, to pin everything to some cores as the product's
# target machines have, `bench_cpus` (a taskset list such as 0,1; unset runs on every core).
# After it: WINEPREFIX, DISPLAY and sound set; `xvfb` and `server` hold the X server's and the
# wineserver's process ids; `bench_work` is a scratch folder removed at exit; `on_bench_cpus CMD`
# runs a command on the bench's cores; `ticks PID` reads a process's user + system clock ticks,
# `hz` the ticks a second; `live_phase SECONDS PHASE` runs one phase of LiveBench
# (modules/b_series/bench) and adds what the X server and the wineserver spent while it measured.
# The X server and the wineserver end with the script.
. "$root/scripts/env.sh"
bench_cpus=${bench_cpus:-}
export WINEPREFIX="$root/build/x86_64/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$root/scripts/asound-null.conf"

on_bench_cpus() {
  if [ -n "$bench_cpus" ]; then taskset -c "$bench_cpus" "$@"; else "$@"; fi
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# A server already running for this prefix may run on other cores and would not be counted.
"$WINESERVER64" -k 2>/dev/null || true
"$WINESERVER64" -w 2>/dev/null || true

bench_fifo=$(mktemp -u); mkfifo "$bench_fifo"
# Started as a plain command (not through the function, which would run in a subshell of its
# own), so $! is the X server itself: its CPU is read and it is ended by that id.
bench_taskset=
[ -z "$bench_cpus" ] || bench_taskset="taskset -c $bench_cpus"
$bench_taskset Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$bench_fifo" >/dev/null 2>&1 &
xvfb=$!
read -r bench_display <"$bench_fifo"; rm -f "$bench_fifo"
export DISPLAY=":$bench_display"
bench_work=$(mktemp -d)
bench_cleanup() {
  "$WINESERVER64" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$bench_work"
}
trap bench_cleanup EXIT INT TERM

"$root/scripts/wine-prefix"
on_bench_cpus "$WINESERVER64" -p </dev/null >/dev/null 2>&1
# Wine's own services start with the first program; started here, they hold no pipe of ours.
on_bench_cpus "$WINE64" wineboot </dev/null >/dev/null 2>&1
server=
for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
  # A server that ended meanwhile has no environment left to read.
  if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
    server=$pid
  fi
done
[ -n "$server" ] || { echo "bench: no wineserver for $WINEPREFIX"; exit 1; }

live_phase() {
  (cd "$root/build/x86_64/bin" && on_bench_cpus "$WINE64" LiveBench.exe "$1" "$2" 2>&1) | {
    x0=; s0=; t0=; extra=
    while IFS= read -r line; do
      line=$(printf '%s' "$line" | tr -d '\r')
      case "$line" in
        measuring*) x0=$(ticks "$xvfb"); s0=$(ticks "$server"); t0=$(date +%s.%N) ;;
        measured) x1=$(ticks "$xvfb"); s1=$(ticks "$server"); t1=$(date +%s.%N)
          extra=$(awk -v x="$((x1 - x0))" -v s="$((s1 - s0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
            w = t1 - t0; printf "    and: X server %.2f, wineserver %.2f busy cores", x / hz / w, s / hz / w }') ;;
        pictures:*) [ "$2" = decode ] && echo "$line" ;;
        *) echo "$line"; [ -n "$extra" ] && echo "$extra"; extra= ;;
      esac
    done
  }
}
