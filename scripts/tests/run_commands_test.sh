#!/bin/sh
# Each run command as a new user meets it, on a clean build folder: scripts/run builds what its
# program needs and starts it; run_commands_check sees what the window shows and closes it; then
# the command must end, and with it every process it started.
# Usage: run_commands_test.sh <run_commands_check.exe>
set -eu
check=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"

# Beside build/x86_64 and as deep, so the compiler cache serves its compiles. The programs run
# in the test prefix, as the other program tests' do.
fresh="$root/build/run-commands-test"
rm -rf "$fresh"
mkdir -p "$fresh"
ln -s "$WINEPREFIX" "$fresh/wineprefix"
logs=$(mktemp -d)
session=""
# The processes of a session, one a line.
session_processes() { ps -e -o sid=,pid=,args= | awk -v s="$1" '$1 == s'; }
# A failed check leaves the command's session running: each of its processes is ended.
end_session() {
  [ -n "$session" ] || return 0
  for pid in $(session_processes "$session" | awk '{print $2}'); do kill -9 "$pid" 2>/dev/null || true; done
}
trap 'end_session; rm -rf "$logs"' EXIT
# Ports of their own, apart from scripts/run's defaults and the other tests' ports.
export WV_RUN_BUILD="$fresh" WARDVUE_DEMO_PORT=18094 REELNEST_DEMO_PORT=18095
export RUN_CHECK_RECORD_FOLDER="Z:$(printf %s "$fresh/wardvue-demo/Record" | tr / '\\')"

fail() {
  echo "run_commands: $*" >&2
  [ -f "${log:-}" ] && { echo "--- scripts/run said:"; cat "$log"; } >&2
  exit 1
}
# run_one <what> <check test> [scripts/run argument]
run_one() {
  what=$1 test=$2
  shift 2
  log="$logs/$what.log"
  echo "run_commands: scripts/run $* ($what)"
  started=$(date +%s)
  # A session of its own, so that whatever it leaves behind can be found.
  setsid "$root/scripts/run" "$@" >"$log" 2>&1 </dev/null &
  run_pid=$!
  for _ in $(seq 100); do
    [ "$(ps -o sid= -p "$run_pid" | tr -d ' ')" = "$run_pid" ] && break
    sleep 0.1
  done
  [ "$(ps -o sid= -p "$run_pid" | tr -d ' ')" = "$run_pid" ] || fail "scripts/run got no session of its own"
  session=$run_pid
  # It builds first: wait for the program's start (the test's own time limit bounds the build).
  while ! grep -q "^run: starting " "$log"; do
    kill -0 "$run_pid" 2>/dev/null || fail "scripts/run $* ended before it started its program"
    sleep 1
  done
  echo "run_commands: $what started after $(($(date +%s) - started)) s"
  "$root/scripts/wine-run" "$check" --gtest_filter="RunCommand.$test" || fail "the check of $what failed"
  # The program's end ends the command, and everything the command started ends with it.
  for _ in $(seq 120); do kill -0 "$run_pid" 2>/dev/null || break; sleep 1; done
  if kill -0 "$run_pid" 2>/dev/null; then
    session_processes "$session" >&2
    fail "scripts/run $* still runs two minutes after its program's window was closed"
  fi
  rc=0
  wait "$run_pid" || rc=$?
  [ "$rc" = 0 ] || fail "scripts/run $* ended with $rc"
  for _ in $(seq 60); do [ -z "$(session_processes "$session")" ] && break; sleep 1; done
  left=$(session_processes "$session")
  [ -z "$left" ] || fail "scripts/run $* left processes running:
$left"
  session=""
  echo "run_commands: $what ok in $(($(date +%s) - started)) s"
}

run_one client TheClientShowsTheDemoCamerasMovingPicture
# The build makes only what the started program needs: no test program in the clean folder.
tests=$(find "$fresh/bin" -name '*_test.exe' | head -n 3)
[ -z "$tests" ] || fail "scripts/run built test programs: $tests"
run_one qivplayer TheRecordPlayerPlaysTheDemoRecords qivplayer
run_one reelnest TheNvrClientFindsTheServerLogsInAndListsTheDemoRecords reelnest
rm -rf "$fresh"
echo "run_commands: ok"
