#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing, so a second run is fast.
set -euo pipefail

packages=(
  clang-format
  cmake ninja-build g++ pkg-config ccache git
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
  libpoppler-cpp-dev libtesseract-dev tesseract-ocr-eng libgmime-3.0-dev libsnappy-dev antiword
  # Speech: decoding any audio or video file to 16 kHz mono, the built-in English recogniser, the microphone.
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
  qt6-multimedia-dev
  # Tokenizers of on-device text models.
  libsentencepiece-dev
  # Tools that made the parser fixtures and measure against the parsers (tests/ingest/make_fixtures.py).
  poppler-utils qpdf
  # Filling PDF forms of workflows.
  libqpdf-dev
  fonts-inter fonts-noto-color-emoji
  # The desktop suite runs the platform layers in a session of its own.
  xvfb openbox x11-utils dbus-daemon dbus-bin at-spi2-core gnome-keyring libsecret-1-0 qt6-qpa-plugins
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
