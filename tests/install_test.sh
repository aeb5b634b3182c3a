#!/usr/bin/env bash
# `cmake --install` of the build tree into a staging directory (DESTDIR): every program, the
# launcher and its WWIV name, the manual pages and the documentation land where a sysop looks for
# them, and the installed launcher runs the installed door for one call. Run as root (as CI does),
# it also checks that the launcher refuses root, then makes the call as the account `nobody`.
#   install_test.sh BUILD_DIR INSTALL_PREFIX SAMPLE_DROP_FILE
set -euo pipefail
build=$1 prefix=$2 sample=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" >/dev/null
root=$stage$prefix
for f in bin/CORKDOOR bin/CORKRSET bin/corkwall-door bin/corkdoor-wwiv share/man/man1/CORKDOOR.1 \
         share/man/man1/CORKINST.1 share/man/man1/CORKRSET.1 share/man/man1/corkwall-door.1 \
         share/man/man1/corkdoor-wwiv.1 share/doc/corkwall/README.md share/doc/corkwall/examples/chain.txt \
         share/doc/corkwall/docs/door-list.svg; do
  [ -e "$root/$f" ] || fail "missing $prefix/$f"
done
[ -x "$root/bin/corkwall-door" ] || fail "the launcher is not executable"
[ "$(readlink "$root/bin/corkdoor-wwiv")" = corkwall-door ] || fail "corkdoor-wwiv is not a link to corkwall-door"
door_dir=$("$root/bin/corkwall-door" --help | sed -n 's/^The door directory when none is given: //p')
[[ $door_dir == /* ]] || fail "the launcher names no door directory"
[ -d "$stage$door_dir" ] || fail "the door directory $door_dir the launcher names is not installed"
for page in "$root"/share/man/man1/*.1; do  # when man-db is there to read them
  command -v man >/dev/null || break
  warnings=$(cd "$root/share/man" && LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man cannot show $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# One call through the installed launcher under its WWIV name: no configuration yet, so the door
# says it cannot read it.
work=$stage/work
mkdir -p "$work"
sed "17s|.*|$work|" "$sample" > "$work/chain.txt"
as_bbs=()
if [ "$(id -u)" -eq 0 ]; then
  out=$(cd "$work" && "$root/bin/corkdoor-wwiv" "$work/chain.txt" 1 "$work" </dev/null 2>/dev/null) && status=0 || status=$?
  [ "$status" -eq 1 ] && [[ $out == *"Corkwall cannot start: it must not run as root."* ]] ||
    fail "the launcher ran as root ($status): $out"
  [ ! -e "$work/nodes" ] || fail "the launcher run as root made $work/nodes"
  chmod 755 "$stage"
  chown -R nobody: "$work"
  as_bbs=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
out=$(cd "$work" && "${as_bbs[@]}" "$root/bin/corkdoor-wwiv" "$work/chain.txt" 1 "$work" </dev/null) && status=0 || status=$?
[ "$status" -eq 1 ] || fail "the installed door ended with $status: $out"
[[ $out == *"BULLETIN.CFG"* ]] || fail "the installed door said: $out"
[ -L "$work/nodes/1/BULLETIN.CFG" ] && [ -f "$work/nodes/1/CHAIN.TXT" ] || fail "no node directory"
echo "install_test: the installed tree is complete"
