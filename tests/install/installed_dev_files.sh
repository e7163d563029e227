#!/usr/bin/env bash
# What a door author builds against: `cmake --install` into a fresh prefix
# puts the versioned library (its SONAME, the development link), the headers
# with the C interface, gatkit37.pc, the CMake package and the Python module
# there. The C example door is built from that tree with pkg-config and with
# find_package(gatkit37), linked and bound at run time, and each one binds.
# Arguments: the build directory, the cmake program, the C compiler, the
# Python interpreter, the source tree, and the sanitizer flags of the build
# and the sanitizer runtimes the interpreter preloads then (both empty for none).
set -euo pipefail
build=$1 cmake=$2 cc=$3 python=$4 source=$5 sanitize=${6:-} preload=${7:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }
runtime=$(find "$prefix" -name libgatkit37.so.1 | head -n 1)
[ -n "$runtime" ] || fail "libgatkit37.so.1 not installed"
libdir=$(dirname "$runtime")
[ -L "$libdir/libgatkit37.so" ] || fail "no development link libgatkit37.so beside libgatkit37.so.1"
soname=$(objdump -p "$runtime" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = libgatkit37.so.1 ] || fail "SONAME is '$soname'"
for file in include/gatkit37/gatkit37_c.h include/gatkit37/gatkit37.h include/gatkit37/build_id.h; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done
[ -f "$libdir/pkgconfig/gatkit37.pc" ] || fail "gatkit37.pc not installed in $libdir/pkgconfig"
[ -f "$libdir/cmake/gatkit37/gatkit37Config.cmake" ] || fail "the CMake package not installed"

# A door bound: it goes on to start and stops, with status 1, for want of the
# configuration file it was given (3 is the binder's refusal, 127 the loader's).
binds() {
  local door=$1 err status
  shift
  set +e
  err=$(cd "$work" && env -i PATH=/usr/bin:/bin GATKIT_CONSOLE=none "$@" "$door" NONE.CFG </dev/null 2>&1 >/dev/null)
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$door did not bind the kit (status $status): $err"
}

# pkg-config: the door links the library, found at run time by the system's loader.
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046,SC2086
"$cc" -std=c99 -Wall -Werror $sanitize "$source/examples/c/hello_door.c" -o "$work/pkgconfig_door" \
  $(pkg-config --cflags --libs gatkit37) || fail "the door does not build with pkg-config"
objdump -p "$work/pkgconfig_door" | grep -q "NEEDED.*libgatkit37.so.1" || fail "the door does not need libgatkit37.so.1"
binds "$work/pkgconfig_door" LD_LIBRARY_PATH="$libdir"

# find_package: one door links the library, one binds it at run time.
mkdir "$work/door"
cp "$source/examples/c/hello_door.c" "$work/door/"
cat >"$work/door/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(door C)
find_package(gatkit37 REQUIRED)
add_executable(linked_door hello_door.c)
target_link_libraries(linked_door PRIVATE gatkit37::gatkit37)
add_executable(bound_door hello_door.c)
target_link_libraries(bound_door PRIVATE gatkit37::headers)
CMAKE
"$cmake" -S "$work/door" -B "$work/door/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null || fail "find_package(gatkit37) failed"
"$cmake" --build "$work/door/build" >/dev/null || fail "the doors do not build with find_package"
binds "$work/door/build/linked_door"
binds "$work/door/build/bound_door" LIB="$libdir"

# The Python module, from where the prefix keeps it.
module=$(find "$prefix" -path '*/gatkit37/__init__.py' | head -n 1)
[ -n "$module" ] || fail "the Python module not installed"
PYTHONPATH=$(dirname "$(dirname "$module")") LIB=$libdir LD_PRELOAD=$preload "$python" -c "import gatkit37; gatkit37.bind_kit()" ||
  fail "the installed Python module does not bind the installed kit"
echo "doors built against the installed kit bind it"
