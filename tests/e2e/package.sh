#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it with lintian and its desktop files
# with their validators, then unpacks it into a root of its own and runs the programs from
# there: the app headless on a script, znum on a demo issue.
set -euo pipefail
# shellcheck source=run_setup.sh
source "$(dirname "$0")/run_setup.sh"
if grep -q '^KLETKA_SANITIZE:BOOL=ON$' "$KLETKA_BUILD_DIR/CMakeCache.txt"; then
    echo "e2e package: a sanitizer build is not packaged"
    exit 77
fi
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done

(cd "$out" && cpack -G DEB -B "$out/pkg" --config "$KLETKA_BUILD_DIR/CPackConfig.cmake" \
    >"$out/cpack.txt" 2>&1) || fail "cpack failed: $(cat "$out/cpack.txt")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$KLETKA_BUILD_DIR/CMakeCache.txt")
release=$(sed -n 's/^KLETKA_PACKAGE_RELEASE:STRING=//p' "$KLETKA_BUILD_DIR/CMakeCache.txt")
deb="$out/pkg/kletka_${version}-${release}_$(dpkg --print-architecture).deb"
[ -s "$deb" ] || fail "no $deb: $(ls "$out/pkg")"

# The libraries the programs link, as packages; the font is the system's.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libc6 libstdc++6 libsdl2-2.0-0 libcairo2 libcurl4 libsodium23 libsqlite3-0 libpugixml1v5 \
    zlib1g fonts-liberation2; do
    [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done

lintian --fail-on error,warning "$deb" >"$out/lintian.txt" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$out/lintian.txt")"

root="$out/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
desktop="$usr/share/applications/org.kletka.Kletka.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.kletka.Kletka.metainfo.xml" \
    >"$out/appstream.txt" 2>&1 || fail "appstreamcli: $(cat "$out/appstream.txt")"
grep -qx 'Exec=kletka %f' "$desktop" || fail "the menu entry starts another program"
grep -qx 'Icon=org.kletka.Kletka' "$desktop" || fail "the menu entry names another icon"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.kletka.Kletka.metainfo.xml" ||
    fail "the metainfo does not name release $version"

# The icon at every size, of that size (a PNG's width and height at bytes 16..23), and scalable.
icons="$usr/share/icons/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
    png="$icons/${size}x$size/apps/org.kletka.Kletka.png"
    [ -s "$png" ] || fail "no ${size}px icon"
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
        fail "the ${size}px icon has another size"
done
grep -q '<svg' "$icons/scalable/apps/org.kletka.Kletka.svg" || fail "no scalable icon"

# A manual page for each program, without groff warnings, naming every option of its --help.
for program in kletka znum demo-site; do
    page="$usr/share/man/man1/$program.1.gz"
    [ -s "$page" ] || fail "no manual page for $program"
    MANWIDTH=80 man --warnings -l "$page" 2>"$out/$program.man.err" >"$out/$program.man.txt"
    [ ! -s "$out/$program.man.err" ] || fail "$program.1: $(cat "$out/$program.man.err")"
    for option in $("$usr/bin/$program" --help | grep -o -- '--[a-z-]*[a-z]' | sort -u); do
        grep -q -- "$option" "$out/$program.man.txt" || fail "$program.1 lacks $option"
    done
done
for command in $("$usr/bin/znum" --help | sed -n 's/^  znum \([a-z]\+\) .*/\1/p'); do
    grep -q "^       $command " "$out/znum.man.txt" || fail "znum.1 lacks the command $command"
done

# The programs run from the unpacked root. Its font link points into the font package, which
# a real install brings along: here it is the system's own.
fonts="$usr/share/fonts/truetype/liberation2"
mkdir -p "$fonts"
ln -s /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf "$fonts/"
[ "$("$usr/bin/kletka" --version)" = "$("$app" --version)" ] ||
    fail "the packaged kletka --version differs from the build's"
(cd / && "$usr/bin/znum" info "$usr/share/kletka/resources/demo-issues/33-306-2777.znum") |
    grep -q '^pages: 8$' || fail "the packaged znum cannot read the packaged demo issue"
printf 'shot main\ndump main\n' >"$out/run.script"
(cd / && env -u KLETKA_DEBUG "$usr/bin/kletka" --headless --script "$out/run.script" \
    --out "$out/run" --data-dir "$out/data" >"$out/run.txt" 2>"$out/run.err") ||
    fail "the packaged app: $(cat "$out/run.err")"
[ ! -s "$out/run.err" ] || fail "the packaged app printed: $(cat "$out/run.err")"
grep -q '"text":"Номера"' "$out/run/main.json" || fail "the packaged app drew no tabs"
echo "e2e package: ok ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
