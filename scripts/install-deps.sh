#!/bin/sh
# Installs the Debian packages the build needs, skipping those already present.
# A minimal Debian 12 needs only git and make before `make test` or `make play`.
#   libclang-rt-14-dev: the fuzzer runtime the fuzz targets link (clang only recommends it)
#   libfontconfig-dev: the fonts are found by family name
#   desktop-file-utils, appstream: the tests validate the installed desktop entry and metadata
#   file: cpack finds the programs whose libraries the .deb depends on with it
set -eu
PKGS="build-essential cmake pkg-config
libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
librsvg2-dev libcairo2-dev libfontconfig-dev libglm-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-dejavu-core clang libclang-rt-14-dev
desktop-file-utils appstream file"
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
