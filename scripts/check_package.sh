#!/usr/bin/env bash
# Builds the Debian package in a build folder (default build/, configured with the tests) and
# checks what it would put on a machine: lintian finds no error or warning in it, its control
# fields and changelog agree, it holds the program, its desktop files, its manual page, copyright
# and changelog and the licence of the typeface it carries and nothing else, the desktop entry
# and AppStream description as validated by the desktop's own tools, the same files from
# `cmake --install` under another prefix, and the installed program started once under Xvfb to
# its first page, named and with its icon as the desktop matches it to its entry.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
id=com.brackmerefarm.fennmoor
deb=$build/fennmoor_0.1.0_$(dpkg --print-architecture).deb
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

rm -f "$deb"
(cd "$build" && cpack -G DEB >"$scratch/cpack.log") || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
[[ -f $deb ]] || fail "no $deb"

# The files of an installed tree, relative to its prefix.
files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort); }
expected=$(printf '%s\n' bin/fennmoor "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" share/doc/fennmoor/inter-font-license.txt \
  share/doc/fennmoor/copyright share/doc/fennmoor/changelog.gz share/man/man1/fennmoor.1.gz \
  $(for size in 16 24 32 48 64 128 256 512; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done) | sort)

# Checks an installed tree: its files, the entry's command, and both files against their validators.
check_tree() {
  local prefix=$1 where=$2
  [[ $(files_under "$prefix") == "$expected" ]] || fail "$where holds: $(files_under "$prefix" | tr '\n' ' ')"
  grep -qx "Exec=$3/bin/fennmoor" "$prefix/share/applications/$id.desktop" || fail "$where: the entry's command is not $3/bin/fennmoor"
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "$where: desktop entry invalid"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.log" ||
    { cat "$scratch/appstream.log" >&2; fail "$where: metainfo invalid"; }
}

# Debian's policy as lintian reads it; its notes (I:) are shown, not held against the package.
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == fennmoor && $(field Version) == 0.1.0 ]] || fail "package $(field Package) $(field Version)"
depends=$(field Depends)
for lib in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libsqlite3-0 libvips42; do
  [[ ", $depends," =~ ", $lib"[\ ,] ]] || fail "Depends lacks $lib: $depends"
done
# No maintainer scripts: installing and removing the package touch nothing but its own files, and
# never the user's data folder.
dpkg-deb -e "$deb" "$scratch/control"
[[ $(ls "$scratch/control" | tr '\n' ' ') == "control md5sums " ]] || fail "control files: $(ls "$scratch/control")"
dpkg-deb -x "$deb" "$scratch/root"
[[ $(cd "$scratch/root" && ls) == usr ]] || fail "the package installs outside /usr"
check_tree "$scratch/root/usr" package /usr
# The changelog's latest entry is this version, signed by the package's maintainer.
zcat "$scratch/root/usr/share/doc/fennmoor/changelog.gz" >"$scratch/changelog"
for f in Version Maintainer; do
  [[ $(dpkg-parsechangelog -l "$scratch/changelog" -S $f) == $(field $f) ]] || fail "the changelog's $f is not $(field $f)"
done

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check_tree "$scratch/prefix" "cmake --install" "$scratch/prefix"

FENNMOOR_BIN=$scratch/root/usr/bin/fennmoor FENNMOOR_ICON_THEME=$scratch/root/usr/share/icons/hicolor NO_COLOR=1 \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tests/fennmoor_window_tests" --gtest_filter='ApplicationIdentity.*'
echo "package check: $deb ($(du -k "$deb" | cut -f1) KiB) passed; Depends: $depends"
