#!/usr/bin/env bash
# Installs what building, running and testing Fennmoor needs on Debian 12, only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libwebkit2gtk-4.1-dev libvips-dev libvips-tools libicu-dev libbrotli-dev brotli
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev sqlite3
  xvfb xauth libxtst-dev chromium nodejs npm gdb
  dbus-bin dbus-daemon at-spi2-core libatspi2.0-dev
  clang-19 libclang-rt-19-dev clang-tidy-19 clang-format-14
  librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm may come from outside Debian's packages; take them as they are when present.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

for dir in ui tests/browser; do
  if [[ -f $dir/package-lock.json ]]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
