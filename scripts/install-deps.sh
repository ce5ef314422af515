#!/usr/bin/env bash
# Installs every Debian package the project needs, only when something is missing.
#   --web  also what the web app needs: emscripten and its tools, the tools that build the
#          libraries from their Debian sources (scripts/web-deps.sh), node and npm for the tests
#          and Chromium for the end-to-end test in the page.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config
    clang-14 libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev libpugixml-dev libutfcpp-dev libsqlite3-dev
    libcairo2-dev libsdl2-dev libcurl4-openssl-dev libsodium-dev libcpp-httplib-dev
    fonts-liberation2 xvfb xauth xdotool libxtst-dev libxext-dev
    dpkg-dev file man-db lintian desktop-file-utils appstream
    cadical
)
web_packages=(emscripten binaryen chromium autoconf automake libtool tcl dpkg-dev)
if [ "${1:-}" = --web ]; then
    packages+=("${web_packages[@]}")
    # node and npm may come from elsewhere than Debian; then they are left as they are.
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
