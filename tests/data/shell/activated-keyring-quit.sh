#!/usr/bin/env bash
# Inside a session bus of its own whose Secret Service is started by D-Bus activation, over a HOME
# with no keyring at all: the first key the application stores makes gnome-keyring ask, in a
# prompt window nobody answers, for the password of a new keyring. Starts the application quietly,
# copies until that prompt shows, asks the application to end as the session does and prints one
# line: prompt=yes|no gone_ms=MILLISECONDS exit=STATUS history=yes|no
# usage: activated-keyring-quit.sh APP
set -u
app=$1
wait_for_name=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/wait-for-bus-name
export DESKTOP_AUTOSTART_ID=activated-keyring # started as at login: no window
"$app" >/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
"$wait_for_name" app.orlanthe.vavi 60 || exit 1
prompt=no
for copy in $(seq 1 30); do
  # xclip stays behind to serve the copy until the next one takes its place.
  printf 'copied while the keyring asks %s' "$copy" | xclip -selection clipboard >/dev/null 2>&1
  if "$wait_for_name" org.gnome.keyring.SystemPrompter 1 2>/dev/null; then prompt=yes; break; fi
done
asked=$(date +%s%N)
kill -TERM "$pid"
wait "$pid"
status=$?
gone_ms=$((($(date +%s%N) - asked) / 1000000))
trap - EXIT
history=no
[ -e "$XDG_DATA_HOME/Pellmar Clipboard/History.sealed" ] && history=yes
echo "prompt=$prompt gone_ms=$gone_ms exit=$status history=$history"
