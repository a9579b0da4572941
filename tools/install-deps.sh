#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Meadow need.
# As root it runs apt-get; otherwise it prints the exact command and fails.
set -euo pipefail
packages=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libyaml-dev libsqlite3-dev libbox2d-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-quicksand fonts-dejavu-core
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(xvfb xauth)
fi
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(xvfb xauth python3)
fi
if [[ "${1:-}" == "--fuzz" ]]; then  # clang and its runtime libraries, libFuzzer among them
  packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ $(id -u) -eq 0 ]]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
