#!/bin/sh
# Wardvue.exe closing while a stalled peer holds one of its threads, under Wine's heap checks: the
# program that drives it (wardvue_exit_program.exe) must pass, and neither it nor the clients it
# starts (they inherit the setting and the error output) may show a heap error or warning.
set -eu
program=$1
root=$(cd "$(dirname "$0")/../../.." && pwd)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
rc=0
WINEDEBUG=warn+heap "$root/scripts/wine-run" "$program" 2>"$err" || rc=$?
if grep -E '^[0-9a-f]+:(err|warn):heap' "$err" >&2; then
  echo "exit_heap: Wine's heap checks found the lines above" >&2
  exit 1
fi
[ "$rc" = 0 ] || { tail -n 50 "$err" >&2; echo "exit_heap: the program failed with $rc" >&2; exit 1; }
echo "exit_heap: ok"
