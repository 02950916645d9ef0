#!/usr/bin/env bash
# Refreshes the committed subset of the Lucide icon set (npm "lucide-static", ISC licence) from the
# pinned release. Only the icons the icon table names are kept, with the set's licence beside them.
# Usage: scripts/refresh-icons.sh   (needs npm and network; run from anywhere)
set -euo pipefail

version="1.87.0"
root="$(cd "$(dirname "$0")/.." && pwd)"
target="$root/resources/icons"
# Keep in step with the table in src/ui/theme/IconTable.cpp.
icons=(
  arrow-big-up arrow-left arrow-right arrow-up bell book brain check chevron-down chevron-left
  chevron-right chevron-up circle-check circle-x command copy corner-down-left ellipsis folder globe
  info link option plus search send settings sparkles star trash-2 triangle-alert x
  square square-check message-square eraser share paperclip pencil
  ellipsis-vertical square-minus arrow-down refresh-cw file file-text image file-x folder-x
  house message-circle headset message-circle-question workflow panel-left users
  briefcase notebook-text lightbulb heart shield-half shield-check clock lock file-search
  zap network chart-pie pen-line video mic circle-help menu download upload layout-grid circle-plus
  circle-minus history play align-left
  cloud hard-drive
  wifi-off palette smartphone text-quote headphones monitor sun moon cpu memory-stick arrow-up-right
  scan-qr-code key-round shuffle app-window
  list-filter
  user credit-card shield lock-open shield-off camera minus scan-text reply wand-sparkles list hand keyboard
  contrast circle-arrow-down file-down
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "lucide-static@$version" >/dev/null && tar xzf lucide-static-"$version".tgz)

rm -f "$target"/*.svg
for icon in "${icons[@]}"; do
  cp "$work/package/icons/$icon.svg" "$target/$icon.svg"
done
cp "$work/package/LICENSE" "$target/LICENSE"
echo "$version" > "$target/VERSION"
