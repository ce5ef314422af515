#!/usr/bin/env bash
# Builds the libraries the web app links (zlib, sqlite3, pugixml, libpng, freetype, pixman,
# libsodium, cairo, benchmark; the utf8-cpp headers are copied) for WebAssembly from Debian's own source
# packages, and prints the folder that holds them (include/, lib/, lib/pkgconfig/).
#
# The sources come through a private apt configuration: deb-src entries made from the
# machine's own deb entries, with lists and downloads in the cache folder; the machine's apt
# sources stay as they are. The result is kept by the source versions (and this script), in
# ${XDG_CACHE_HOME:-$HOME/.cache}/kletka/web-deps/<hash>, so later builds reuse it.
#   JOBS  parallel jobs (default: all cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kletka/web-deps
export NODE_PATH=/usr/share/nodejs
packages=(zlib sqlite3 pugixml libpng1.6 freetype pixman libsodium cairo benchmark)

mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/apt/sources"
# deb-src twins of the machine's deb entries.
for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$cache/apt/sources/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$cache/apt/sources/main.list" || true
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$cache/apt/sources"
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

versions() {
    for p in "${packages[@]}"; do
        printf '%s %s\n' "$p" "$(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null |
            sed -n 's/^Version: //p' | sort -V | tail -n 1)"
    done
}
# The lists are read again at most once a day; the versions name the build.
if [ -z "$(find "$cache/apt/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null | head -n 1)" ]; then
    apt-get "${apt_opts[@]}" update -qq >&2
fi
key=$( (versions; emcc --version | head -n 1; sha256sum "$0" | cut -d' ' -f1) | sha256sum | cut -c1-16)
out=$cache/$key
if [ -f "$out/done" ]; then
    echo "$out"
    exit 0
fi

work=$cache/work-$key
# Builds of other versions, and the leftovers of a stopped build, go.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name apt ! -name "$key" -exec rm -rf {} +
rm -rf "$work" "$out"
mkdir -p "$work/src" "$out/include" "$out/lib/pkgconfig"
cd "$work/src"
for p in "${packages[@]}"; do
    # A package whose Debian diff is missing still brings its original tarball: enough here.
    apt-get "${apt_opts[@]}" source --download-only -qq "$p" >&2 2>/dev/null || true
    compgen -G "${p}_*.orig.tar.*" >/dev/null || { echo "web-deps: no source of $p" >&2; exit 1; }
done
for t in *.orig.tar.*; do
    tar xf "$t"
done
src() {  # the unpacked folder of a package, by the start of its name
    find "$work/src" -mindepth 1 -maxdepth 1 -type d -iname "$1*" | head -n 1
}
prefix=$out
cflags="-O2"
pc() {  # NAME VERSION LIBS [REQUIRES]
    cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for wasm
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir} -I\${includedir}/$1
EOF
}
compile() {  # LIBNAME FLAGS... -- SOURCES...: emcc each source in parallel, then emar.
    local lib=$1 flags=() objs=()
    shift
    while [ "$1" != -- ]; do flags+=("$1"); shift; done
    shift
    mkdir -p "$work/obj/$lib"
    printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
        'emcc '"$cflags"' "$@" -c "{}" -o "'"$work/obj/$lib"'/$(basename "{}").o"' _ "${flags[@]}"
    for s in "$@"; do objs+=("$work/obj/$lib/$(basename "$s").o"); done
    emar rcs "$prefix/lib/lib$lib.a" "${objs[@]}"
}

# zlib
z=$(src zlib)
compile z -DHAVE_UNISTD_H -- "$z"/{adler32,crc32,deflate,infback,inffast,inflate,inftrees,trees,zutil,compress,uncompr,gzclose,gzlib,gzread,gzwrite}.c
cp "$z"/zlib.h "$z"/zconf.h "$prefix/include/"
pc zlib "$(sed -n 's/#define ZLIB_VERSION "\(.*\)"/\1/p' "$z/zlib.h")" -lz

# sqlite3: the amalgamation is made with the host's tools, then compiled alone.
s=$(src sqlite)
(mkdir -p "$work/sqlite-host" && cd "$work/sqlite-host" && "$s/configure" --disable-tcl >/dev/null &&
    make -j "$jobs" sqlite3.c >/dev/null)
compile sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_FTS5=0 -- \
    "$work/sqlite-host/sqlite3.c"
cp "$work/sqlite-host/sqlite3.h" "$work/sqlite-host/sqlite3ext.h" "$prefix/include/"
pc sqlite3 3 -lsqlite3

# pugixml
p=$(src pugixml)
compile pugixml -- "$p/src/pugixml.cpp"
cp "$p/src/pugixml.hpp" "$p/src/pugiconfig.hpp" "$prefix/include/"
pc pugixml 1 -lpugixml

# libpng, with its prebuilt configuration
l=$(src libpng)
cp "$l/scripts/pnglibconf.h.prebuilt" "$l/pnglibconf.h"
compile png16 -I"$prefix/include" -- "$l"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
cp "$l/png.h" "$l/pngconf.h" "$l/pnglibconf.h" "$prefix/include/"
pc libpng16 1.6 -lpng16 zlib
cp "$prefix/lib/pkgconfig/libpng16.pc" "$prefix/lib/pkgconfig/libpng.pc"

# freetype, with zlib only
f=$(src freetype)
emcmake cmake -S "$f" -B "$work/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
cmake --build "$work/freetype" -j "$jobs" >/dev/null
cmake --install "$work/freetype" >/dev/null

# pixman, without SIMD, from its source list
x=$(src pixman)
pv=$(sed -n "s/^ *version *: *'\([0-9.]*\)'.*/\1/p" "$x/meson.build" | head -n 1)
IFS=. read -r pmaj pmin pmic <<<"$pv"
sed -e "s/@PIXMAN_VERSION_MAJOR@/$pmaj/;s/@PIXMAN_VERSION_MINOR@/$pmin/;s/@PIXMAN_VERSION_MICRO@/$pmic/" \
    "$x/pixman/pixman-version.h.in" >"$x/pixman/pixman-version.h"
cat >"$x/pixman/config.h" <<'EOF'
#define PACKAGE "pixman"
#define PIXMAN_NO_TLS 1
#define HAVE_BUILTIN_CLZ 1
#define HAVE_FLOAT128 0
#define SIZEOF_LONG 4
#define HAVE_POSIX_MEMALIGN 1
#define HAVE_SIGACTION 0
EOF
psrc=()
for n in pixman pixman-access pixman-access-accessors pixman-bits-image pixman-combine32 \
    pixman-combine-float pixman-conical-gradient pixman-filter pixman-x86 pixman-mips pixman-arm \
    pixman-ppc pixman-edge pixman-edge-accessors pixman-fast-path pixman-glyph pixman-general \
    pixman-gradient-walker pixman-image pixman-implementation pixman-linear-gradient \
    pixman-matrix pixman-noop pixman-radial-gradient pixman-region16 pixman-region32 \
    pixman-solid-fill pixman-timer pixman-trap pixman-utils; do
    [ -f "$x/pixman/$n.c" ] && psrc+=("$x/pixman/$n.c")
done
compile pixman-1 -DHAVE_CONFIG_H -I"$x/pixman" -Wno-everything -- "${psrc[@]}"
mkdir -p "$prefix/include/pixman-1"
cp "$x/pixman/pixman.h" "$x/pixman/pixman-version.h" "$prefix/include/pixman-1/"
pc pixman-1 "$pv" -lpixman-1

# libsodium: its tarball has no configure script.
n=$(src libsodium)
(cd "$n" && { [ -x configure ] || autoreconf -fi >/dev/null 2>&1; } &&
    emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten --disable-shared \
        --enable-static --without-pthreads \
        --disable-ssp --disable-asm --disable-pie --enable-minimal=no >/dev/null &&
    emmake make -j "$jobs" >/dev/null && emmake make install >/dev/null)

# cairo: the image, FreeType and PNG backends only. Two changes to its source for wasm: the
# path walkers' callbacks get wrappers of their exact type (a call through a cast pointer
# traps), and the build knows it is little-endian.
c=$(src cairo)
python3 "$here/web-cairo-patch.py" "$c"
cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$c/build/" 2>/dev/null || true
(cd "$c" && EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" ax_cv_c_float_words_bigendian=no \
    CFLAGS="$cflags -I$prefix/include" LDFLAGS="-L$prefix/lib" \
    emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
    --disable-shared --enable-static --enable-ft --enable-png --disable-fc --disable-xlib \
    --disable-xcb --disable-xlib-xrender --disable-gl --disable-glesv2 --disable-ps --disable-pdf \
    --disable-svg --disable-script --disable-interpreter --disable-trace --disable-gobject \
    --disable-valgrind --disable-symbol-lookup --disable-full-testing >/dev/null &&
    emmake make -C src -j "$jobs" libcairo.la >/dev/null)
cp "$c/src/.libs/libcairo.a" "$prefix/lib/"
mkdir -p "$prefix/include/cairo"
cp "$c"/src/cairo.h "$c"/src/cairo-deprecated.h "$c"/src/cairo-features.h "$c"/src/cairo-ft.h \
    "$c"/src/cairo-version.h "$c"/cairo-version.h "$prefix/include/cairo/" 2>/dev/null || true
pc cairo 1.16 -lcairo "pixman-1 freetype2 libpng16 zlib"
sed -i 's|^Cflags:.*|Cflags: -I${includedir}/cairo|' "$prefix/lib/pkgconfig/cairo.pc"
pc cairo-ft 1.16 "" "cairo freetype2"

# utf8-cpp: headers only, the same for every target; the installed package's copy.
cp -r /usr/include/utf8cpp /usr/include/utf8 /usr/include/utf8.h "$prefix/include/"

# benchmark (Google Benchmark), for the benchmarks in wasm
b=$(src benchmark)
emcmake cmake -S "$b" -B "$work/benchmark" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DHAVE_STD_REGEX=ON -DRUN_HAVE_STD_REGEX=0 >/dev/null
cmake --build "$work/benchmark" -j "$jobs" >/dev/null
cmake --install "$work/benchmark" >/dev/null

versions >"$out/versions"
rm -rf "$work"
touch "$out/done"
echo "$out"
