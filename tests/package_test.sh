#!/usr/bin/env bash
# `cpack -G DEB` of the build tree into a staging directory: the package is named as Debian
# names packages, depends on the shared libraries its programs use, and holds every program, the
# launcher and its WWIV name, the manual pages, the documentation and the door directory.
#   package_test.sh BUILD_DIR INSTALL_PREFIX
set -euo pipefail
build=$1 prefix=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$stage" && cpack -G DEB -B "$stage" --config "$build/CPackConfig.cmake" >/dev/null)
debs=("$stage"/corkwall_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || fail "no corkwall_<version>_<arch>.deb in $(ls "$stage")"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = corkwall ] || fail "wrong package name"
depends=$(dpkg-deb -f "$deb" Depends)
# The door, the reset program and the launcher are linked statically; CORKINST is not.
if [ -x "$build/bin/CORKINST" ]; then
  [[ $depends == *libc6* ]] || fail "no dependency on the C library: $depends"
  [[ $depends == *libncursesw6* ]] || fail "CORKINST's ncursesw is not a dependency: $depends"
fi
listing=$(dpkg-deb -c "$deb")
contents=$(awk '{print $6}' <<<"$listing")
door_dir=$("$build/bin/corkwall-door" --help | sed -n 's/^The door directory when none is given: //p')
[[ $door_dir == /* ]] || fail "the launcher names no door directory"
for f in "$prefix/bin/CORKDOOR" "$prefix/bin/CORKRSET" "$prefix/bin/corkwall-door" "$prefix/bin/corkdoor-wwiv" \
         "$prefix/share/man/man1/corkwall-door.1" "$prefix/share/man/man1/corkdoor-wwiv.1" \
         "$prefix/share/doc/corkwall/README.md" "$door_dir/"; do
  grep -qxF ".$f" <<<"$contents" || fail "the package lacks $f"
done
# The WWIV name is a symbolic link to the launcher, as in the build tree.
grep -qE "^l.* \.$prefix/bin/corkdoor-wwiv -> corkwall-door$" <<<"$listing" ||
  fail "corkdoor-wwiv is not packaged as a link to corkwall-door"
echo "package_test: $(basename "$deb"), Depends: $depends"
