#!/usr/bin/env bash
# `cmake --install` of the build tree into a staging directory (DESTDIR): every program, the
# launcher, the manual pages and the documentation land where a sysop looks for them, and the
# installed launcher runs the installed door for one call.
#   install_test.sh BUILD_DIR INSTALL_PREFIX SAMPLE_DROP_FILE
set -euo pipefail
build=$1 prefix=$2 sample=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" >/dev/null
root=$stage$prefix
for f in bin/CORKDOOR bin/CORKRSET bin/corkdoor-wwiv share/man/man1/CORKDOOR.1 share/man/man1/CORKINST.1 \
         share/man/man1/CORKRSET.1 share/man/man1/corkdoor-wwiv.1 share/doc/corkwall/README.md \
         share/doc/corkwall/examples/chain.txt share/doc/corkwall/docs/door-list.svg; do
  [ -e "$root/$f" ] || fail "missing $prefix/$f"
done
[ -x "$root/bin/corkdoor-wwiv" ] || fail "the launcher is not executable"
door_dir=$(sed -n "s/^CORKWALL_DIR='\(.*\)'$/\1/p" "$root/bin/corkdoor-wwiv")
[[ $door_dir == /* ]] || fail "the launcher names no door directory"
[ -d "$stage$door_dir" ] || fail "the door directory $door_dir the launcher names is not installed"
for page in "$root"/share/man/man1/*.1; do  # when man-db is there to read them
  command -v man >/dev/null || break
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# One call through the installed launcher: no configuration yet, so the door says it cannot read it.
work=$stage/work
mkdir -p "$work"
sed "17s|.*|$work|" "$sample" > "$work/chain.txt"
out=$(cd "$work" && "$root/bin/corkdoor-wwiv" "$work/chain.txt" 1 "$work" </dev/null) && status=0 || status=$?
[ "$status" -eq 1 ] || fail "the installed door ended with $status: $out"
[[ $out == *"BULLETIN.CFG"* ]] || fail "the installed door said: $out"
[ -L "$work/nodes/1/BULLETIN.CFG" ] && [ -f "$work/nodes/1/CHAIN.TXT" ] || fail "no node directory"
echo "install_test: the installed tree is complete"
