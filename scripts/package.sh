#!/usr/bin/env bash
# Builds the Debian packages gatkit37, gatkit37-dev and zilcho with Debian's
# build flags, installing to /usr as Debian does, and checks them with
# lintian (whose findings are explained in docs/sysop-guide.md).
#   bash scripts/package.sh [build directory] [output directory]
# Defaults: build-deb and build-deb/packages. Prints the packages made.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
out=$(realpath -m "${2:-$build/packages}")
# Hardening and optimisation as every Debian package has them; CMake reads
# no CPPFLAGS, so the preprocessor's go with the compilers'.
eval "$(dpkg-buildflags --export=sh)"
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DGATKIT37_DEBIAN=ON \
  -DGATKIT37_TESTS=OFF -DGATKIT37_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
mkdir -p "$out"
rm -f "$out"/*.deb
(cd "$build" && cpack -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
if command -v lintian >/dev/null; then
  lintian --fail-on error --info "$out"/*.deb
else
  echo "lintian is not installed: the packages are not checked" >&2
fi
ls "$out"/*.deb
