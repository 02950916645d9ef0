#!/usr/bin/env bash
# The program's memory once it has started and sits idle, and how soon its first window shows:
#   tests/desktop/session/desktop-session.sh [--tray] bench/tools/idle_memory.sh PROGRAM [SECONDS]
# Runs PROGRAM (build/src/corvane) over a new empty home inside the desktop session, as a first
# launch; prints the milliseconds until its first window is mapped, then, SECONDS (10) later, its
# resident memory, how much of it is the process's own (anonymous: heaps, stacks) and how much is
# mapped files (libraries, fonts, resources), its proportional share (libraries shared with other
# processes count in part), and the part that is the graphics driver's.
set -euo pipefail
program=${1:?usage: idle_memory.sh PROGRAM [SECONDS]}
settle=${2:-10}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache

start=$(date +%s%N)
"$program" >/dev/null 2>&1 &
pid=$!
first_ms=-1
for _ in $(seq 1000); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Welcome to Corvane"\|"Corvane"'; then
    first_ms=$((($(date +%s%N) - start) / 1000000))
    break
  fi
  sleep 0.01
done
sleep "$settle"
rss=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status")
anon=$(awk '/^RssAnon:/{print $2}' "/proc/$pid/status")
files=$(awk '/^RssFile:/{print $2}' "/proc/$pid/status")
pss=$(awk '/^Pss:/{print $2}' "/proc/$pid/smaps_rollup")
driver=$(awk '/^[0-9a-f]+-[0-9a-f]+ /{name=$6} /^Rss:/{if (name ~ /LLVM|dri\/|libGLX|libgallium/) sum+=$2} END{print sum+0}' "/proc/$pid/smaps")
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "first_window_ms=$first_ms rss_MiB=$((rss / 1024)) anon_MiB=$((anon / 1024)) files_MiB=$((files / 1024))" \
  "pss_MiB=$((pss / 1024)) graphics_driver_MiB=$((driver / 1024))"
