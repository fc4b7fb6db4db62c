#!/usr/bin/env bash
# Builds the libraries of the web build with emscripten from Debian's source packages (the versions
# pinned below, of the machine's Debian suite) into a cache folder keyed by this script and the
# compiler, once per machine. Prints the sysroot's path on its last line.
#
#   tools/web/sysroot.sh          build unless cached (ZANDREL_JOBS caps the parallel compiles)
#   ZANDREL_WEB_CACHE=DIR ...     another cache folder (default ${XDG_CACHE_HOME:-~/.cache})
#
# Nothing but Debian source packages is downloaded; emscripten's ports are not used. Only what the
# game links is built: no shared libraries, programs, tests or docs.
set -euo pipefail

# source package=version; a new version is a new cache key.
sources=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u6
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  box2d=2.4.1-3
  fmtlib=9.1.0+ds1-2
  spdlog=1:1.10.0+ds-0.4
  nlohmann-json3=3.11.2-2
  cli11=2.1.2+ds-1
  gmp=2:6.2.1+dfsg1-1.1
  mbedtls=2.28.3-1
)

script=$(readlink -f "$0")
jobs=${ZANDREL_JOBS:-$(nproc 2>/dev/null || echo 2)}
fail() { echo "web sysroot: $*" >&2; exit 1; }
command -v emcc > /dev/null || fail "emcc not found (apt-get install emscripten, or ./dev setup)"
command -v dpkg-source > /dev/null || fail "dpkg-source not found (apt-get install dpkg-dev)"
# Debian's emscripten runs its JavaScript tools with node, which needs Debian's own acorn module.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

key=$({ cat "$script"; emcc -dumpversion; } | sha256sum | cut -c1-16)
cache=${ZANDREL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}}
prefix=$cache/zandrel-web-sysroot-$key
mkdir -p "$cache"
exec 9> "$prefix.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$prefix.work
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src" "$work/logs" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# Source lines of the machine's own suite, in a private apt state: the system's lists stay as they are.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$work/apt/sources.list" << EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $codename-security main
EOF
apt=(apt-get -q -o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
echo "web sysroot: fetching ${#sources[@]} Debian source packages ($codename)" >&2
"${apt[@]}" update > "$work/logs/apt.log" 2>&1 || fail "apt-get update of the source lists failed: $work/logs/apt.log"
(cd "$work/src" && "${apt[@]}" source --only-source "${sources[@]}" >> "$work/logs/apt.log" 2>&1) ||
  fail "apt-get source failed (a pinned version may have left the archive): $work/logs/apt.log"

# The unpacked source folder of a source package: name-upstreamversion.
srcdir() {
  local entry
  for entry in "${sources[@]}"; do
    if [ "${entry%%=*}" = "$1" ]; then
      local v=${entry#*=}
      v=${v#*:}
      echo "$work/src/$1-${v%-*}"
      return
    fi
  done
  fail "no pinned source named $1"
}

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
# Fast code (image decoding runs inside a scene switch's frames); C++ libraries with WebAssembly's
# exceptions, as the game throws through them (cmake/Web.cmake says why that kind).
cflags="-O2 -DNDEBUG"
cxxflags="-O2 -DNDEBUG -fwasm-exceptions"

# cmake_pkg SOURCE [options...]
cmake_pkg() {
  local name=$1; shift
  local src
  src=$(srcdir "$name")
  emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cxxflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

build_zlib() {
  cd "$(srcdir zlib)"
  CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}

build_gmp() {
  cd "$(srcdir gmp)"
  # Debian's source leaves the manual out; configure still wants its makefile.
  [ -f doc/Makefile.in ] || { mkdir -p doc && printf 'all install:\n\t@:\n' > doc/Makefile.in; }
  CFLAGS="$cflags" CXXFLAGS="$cxxflags" emconfigure ./configure --host=none --disable-assembly \
    --enable-cxx --disable-shared --enable-static --prefix="$prefix"
  emmake make -j "$jobs"
  emmake make install
}

build_libpng1.6() {
  cmake_pkg libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

build_freetype() {
  cmake_pkg freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}

build_libsdl2() {
  cmake_pkg libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
}

build_libsdl2-image() {
  cmake_pkg libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_libsdl2-ttf() {
  cmake_pkg libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# Wave and Ogg Vorbis (SDL_mixer's own decoder) only.
build_libsdl2-mixer() {
  cmake_pkg libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_MP3=OFF
}

build_box2d() {
  cmake_pkg box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

build_fmtlib() { cmake_pkg fmtlib -DFMT_DOC=OFF -DFMT_TEST=OFF; }

build_spdlog() {
  cmake_pkg spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
    -DSPDLOG_INSTALL=ON
}

build_nlohmann-json3() { cmake_pkg nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON; }

build_cli11() {
  cmake_pkg cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
}

build_mbedtls() {
  cmake_pkg mbedtls -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF
}

# Builds each named package in parallel, each logging to its own file; fails naming the first
# package that failed and the end of its log.
stage() {
  local pids=() names=() name i failed=""
  for name in "$@"; do
    (set -e; "build_$name") > "$work/logs/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed="$failed ${names[$i]}"
  done
  if [ -n "$failed" ]; then
    for name in $failed; do
      echo "--- end of $work/logs/$name.log" >&2
      tail -n 20 "$work/logs/$name.log" >&2
    done
    fail "building$failed failed (logs in $work/logs/)"
  fi
}

start=$SECONDS
echo "web sysroot: building into $prefix (once per machine)" >&2
# GMP, the longest, needs nothing and nothing needs it: it builds beside the three rounds.
(set -e; build_gmp) > "$work/logs/gmp.log" 2>&1 &
gmp=$!
trap 'kill "$gmp" 2> /dev/null || true' EXIT
stage zlib libsdl2 box2d fmtlib mbedtls nlohmann-json3 cli11
stage libpng1.6 freetype spdlog libsdl2-mixer
stage libsdl2-image libsdl2-ttf
if ! wait "$gmp"; then
  tail -n 20 "$work/logs/gmp.log" >&2
  fail "building gmp failed (logs in $work/logs/)"
fi
rm -rf "$work"
touch "$prefix/.complete"
echo "web sysroot: built in $((SECONDS - start)) s" >&2
echo "$prefix"
