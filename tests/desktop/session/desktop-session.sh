#!/usr/bin/env bash
# Runs a command inside a desktop session of its own: an X server (Xvfb) on a free display, a window
# manager (openbox), a private session bus, the accessibility bus and a keyring unlocked with a known
# password. Everything it started is stopped when the command ends, however it ends.
#
# The keyring has no prompter: a prompt it opens ends as if the user cancelled it, so a test never
# waits for a dialog nobody answers.
set -euo pipefail

# --tray: the session also has a status area (a system tray), as most desktops do; without it the
# session is a bare window manager, as GNOME without an extension is.
# With the status area running, `xwd -root` draws a window that lies wholly over another as black
# although the screen holds its content (the server's framebuffer and one GetImage of the root show
# it): pictures of the screen are taken as x11::grabScreen() takes them.
# --screen WIDTHxHEIGHT: the screen's size (1280x800 unless given), for a laptop's short screen or a
# tall narrow one.
tray=0
screen=1280x800
while [ $# -gt 0 ]; do
  case "$1" in
    --tray)
      tray=1
      shift
      ;;
    --screen)
      if ! [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]]; then
        echo "desktop-session.sh: --screen takes WIDTHxHEIGHT" >&2
        exit 2
      fi
      screen=$2
      shift 2
      ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: desktop-session.sh [--tray] [--screen WIDTHxHEIGHT] command [arguments]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-desktop-XXXXXX")
pids=()
names=()
# Asks a process to end and waits for it, up to 5 s; one that is still there is killed, so a
# service stuck in its own shutdown never holds the test past its end.
stop_one() {
  local pid=$1 name=$2
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "desktop session: $name did not stop within 5 s and was killed" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}
# The command's processes carry the session's mark in their environment; one still running once the
# command has ended (a child its program left behind) would keep the test's output open, and the
# test with it, until its time-out.
mark="CORVANE_DESKTOP_SESSION=$work"
stop_leftovers() {
  local environ pid
  for environ in $(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    echo "desktop session: the command left $(cat "/proc/$pid/comm" 2>/dev/null || echo "a process") running" >&2
    stop_one "$pid" "a process the command left"
  done
}
stop_all() {
  local status=$?
  stop_leftovers
  # Last started, first stopped: clients go before the bus and the X server they talk to.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    stop_one "${pids[i]}" "${names[i]}"
  done
  if [ "$status" -ne 0 ]; then
    for log in "$work"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")"; grep -v "fd limit" "$log" || true; } >&2
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# Waits up to 10 s for a condition; the session is useless without it.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 200); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "desktop session: $what did not start" >&2
  return 1
}

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE AT_SPI_BUS_ADDRESS GNOME_KEYRING_CONTROL SESSION_MANAGER
export XDG_CURRENT_DESKTOP=openbox

# The X server picks a free display number and writes it to the descriptor once it accepts clients.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
names+=("the X server")
wait_for "the X server" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

# Runs without systemd or logind: a plain session bus daemon; the address arrives once it listens.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
names+=("the session bus")
wait_for "the session bus" test -s "$work/bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"

bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" \
    | grep -q "boolean true"
}

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
names+=("the accessibility bus")

export CORVANE_DESKTOP_KEYRING_PASSWORD=corvane-desktop-session
printf '%s' "$CORVANE_DESKTOP_KEYRING_PASSWORD" \
  | GNOME_KEYRING_TEST_PROMPTER=org.corvane.desktop.NoPrompter \
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$work/keyring.log" 2>&1 &
pids+=($!)
names+=("the keyring")

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
names+=("the window manager")

wait_for "the accessibility bus" bus_has org.a11y.Bus
wait_for "the keyring" bus_has org.freedesktop.secrets
wait_for "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

if [ "$tray" -eq 1 ]; then
  # At the top right, out of the way of the windows the tests open; it docks icons over XEmbed.
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true --expand false \
    >"$work/trayer.log" 2>&1 &
  pids+=($!)
  names+=("the status area")
  wait_for "the status area" sh -c 'xprop -name panel WM_CLASS | grep -q trayer'
fi

env "$mark" "$@"
