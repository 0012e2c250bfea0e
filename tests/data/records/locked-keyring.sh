#!/usr/bin/env bash
# Inside a private session bus: stores a key while the keyring is unlocked, restarts the keyring
# daemon so its collection comes back locked, then asks for the key again.
# usage: locked-keyring.sh PROBE SERVICE ACCOUNT   (prints the probe's answers, one a line)
set -u
probe=$1 service=$2 account=$3
wait_for_name=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/wait-for-bus-name
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

gnome-keyring-daemon --foreground --unlock --components=secrets < <(printf pellmar-test) >/dev/null 2>&1 &
daemon=$!
"$wait_for_name" org.freedesktop.secrets || exit 1
"$probe" save "$service" "$account" 00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff
kill $daemon; wait $daemon
"$wait_for_name" --gone org.freedesktop.secrets || exit 1

gnome-keyring-daemon --foreground --components=secrets </dev/null >/dev/null 2>&1 &
daemon=$!
"$wait_for_name" org.freedesktop.secrets || exit 1
"$probe" load "$service" "$account"
kill $daemon; wait $daemon
