#!/usr/bin/env bash
# Inside a private session bus: starts the fake Secret Service, runs the keychain probe once per
# action against it, and prints the probe's answers, one a line, then "calls:" and the member of
# every call the fake received. A probe that ends other than with an answer (a crash, a sanitizer's
# report at exit) adds "probe ended with STATUS" in place; what the probes wrote to their error
# output goes to this script's.
# usage: fake-keyring.sh PROBE SERVICE ACCOUNT TIMEOUT_MS FAKE [FAKE_ARGS...] -- ACTION [ACTION...]
set -u
probe=$1 service=$2 account=$3 timeout_ms=$4
shift 4
fake=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do fake+=("$1"); shift; done
shift
wait_for_name=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/wait-for-bus-name
calls=$(mktemp)
errors=$(mktemp)
"${fake[@]}" >"$calls" 2>/dev/null &
daemon=$!
trap 'kill $daemon 2>/dev/null; wait $daemon 2>/dev/null; rm -f "$calls" "$errors"' EXIT
"$wait_for_name" org.freedesktop.secrets || exit 1
for action in "$@"; do
  "$probe" --timeout-ms "$timeout_ms" "$action" "$service" "$account" 2>>"$errors"
  status=$?
  [ "$status" -le 1 ] || echo "probe ended with $status"
done
cat "$errors" >&2
echo "calls:"
sort -u "$calls"
