#!/bin/sh
# Installs the Debian packages the build needs, skipping those already present.
set -eu
PKGS="build-essential cmake pkg-config
libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
librsvg2-dev libcairo2-dev libglm-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-dejavu-core clang"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
