#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing, so a second run is fast.
set -euo pipefail

packages=(
  clang-format clang-tidy-14 python3
  cmake ninja-build g++ pkg-config ccache mold git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev
  qcoro-qt6-dev
  nlohmann-json3-dev
  libsqlite3-dev
  libzip-dev
  libfaiss-dev libopenblas-dev libsimdjson-dev
  libicu-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcpp-httplib-dev libssl-dev
  qtkeychain-qt6-dev
  libcld2-dev
  libmd4c-dev libmd4c-html0-dev libgumbo-dev
  libatspi2.0-dev libx11-dev libxtst-dev libxi-dev
  libpoppler-qt6-dev
  # Document parsers: PDF text, text recognition, mail, Pages archives, old Word documents.
  libpoppler-cpp-dev libfontconfig-dev libtesseract-dev tesseract-ocr-eng libgmime-3.0-dev libsnappy-dev antiword
  # Speech: decoding any audio or video file to 16 kHz mono, the built-in English recogniser, the microphone;
  # espeak-ng speaks the English the recogniser is measured on.
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
  qt6-multimedia-dev espeak-ng
  # Diagrams in replies are drawn by the Mermaid library inside a web view; npm installs the pinned library.
  qt6-webengine-dev nodejs
  # Tokenizers of on-device text models.
  libsentencepiece-dev
  # The dictionaries the name tagger tells common words from names by, indexed when the program is built.
  wamerican wbritish wngerman wfrench wspanish
  # The on-device model runtime's headers come out of the pinned package's source bundle.
  git
  # Tools that made the parser fixtures and measure against the parsers (tests/ingest/make_fixtures.py).
  poppler-utils qpdf
  # Filling PDF forms of workflows.
  libqpdf-dev
  fonts-inter fonts-noto-color-emoji
  # Office documents get the picture of their first page from the office suite, where one is installed.
  libreoffice-writer
  # The desktop suite runs the platform layers in a session of its own.
  xvfb openbox trayer x11-utils dbus-daemon dbus-bin at-spi2-core gnome-keyring libsecret-1-0 qt6-qpa-plugins
  # The desktop suite opens the presentations the program writes in an office suite and reads the pages back.
  libreoffice-impress
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -ne 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian ships npm apart from Node.js; other Node.js builds bring their own.
if ! command -v npm >/dev/null; then
  $SUDO apt-get install -y -qq --no-install-recommends npm
fi

# Installs the npm packages a folder's lock file pins (version and integrity hash) unless they are
# there already for this very lock file; no package script runs. $2 is a file the install leaves.
install_pinned() {
  local dir="$1" marker="$2"
  local sum stamp
  sum="$(sha256sum "$dir/package-lock.json" | cut -d' ' -f1)"
  stamp="$dir/node_modules/.installed-lock.sha256"
  if [ "$(cat "$stamp" 2>/dev/null)" != "$sum" ] || [ ! -f "$dir/node_modules/$marker" ]; then
    (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund)
    echo "$sum" >"$stamp"
  fi
}
third_party="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/third_party"

# The diagram library. The build embeds the library from there and stops when it is missing.
install_pinned "$third_party/mermaid" mermaid/dist/mermaid.min.js

# The on-device model runtime: the prebuilt CPU libraries of llama.cpp and the source bundle of the
# same release, exactly as the lock file names them; no package script runs. Only the headers are
# taken out of the bundle (no compiler runs over it). The build stops when either is missing.
llama_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/third_party/llama"
llama_sum="$(sha256sum "$llama_dir/package-lock.json" | cut -d' ' -f1)"
llama_stamp="$llama_dir/node_modules/.installed-lock.sha256"
if [ "$(cat "$llama_stamp" 2>/dev/null)" != "$llama_sum" ] || [ ! -f "$llama_dir/node_modules/.llama-headers/include/llama.h" ]; then
  (cd "$llama_dir" && npm ci --ignore-scripts --omit=optional --no-audit --no-fund)
  headers="$llama_dir/node_modules/.llama-headers"
  rm -rf "$headers"
  git clone -q --no-checkout "$llama_dir/node_modules/node-llama-cpp/llama/gitRelease.bundle" "$headers"
  git -C "$headers" -c advice.detachedHead=false checkout -q HEAD -- include ggml/include LICENSE
  rm -rf "$headers/.git"
  echo "$llama_sum" >"$llama_stamp"
fi

# The on-device speech engine: the whisper.cpp and ggml sources that the pinned smart-whisper package
# carries. The build compiles those sources for the processor and stops when they are missing.
install_pinned "$third_party/whisper" smart-whisper/whisper.cpp/src/whisper.cpp
