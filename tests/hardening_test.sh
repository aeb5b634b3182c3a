#!/usr/bin/env bash
# The programs are built with the hardening a Debian package is expected to have: every one
# position-independent (the statically linked ones as static-pie), full RELRO (read-only relocations,
# bound at start), a stack protector; and every source of them compiled with _FORTIFY_SOURCE, the
# stack protector and stack-clash protection.
# Usage: hardening_test.sh BUILD_DIR PROGRAM...
set -euo pipefail
build=$1; shift
fail=0
bad() { echo "FAIL: $*"; fail=1; }

for program in "$@"; do
  name=${program##*/}
  [ -x "$program" ] || { bad "$name: not built"; continue; }
  headers=$(readelf -hlW "$program")
  grep -q 'Type:[[:space:]]*DYN' <<<"$headers" || bad "$name: not position-independent (ELF type is not DYN)"
  grep -q 'GNU_RELRO' <<<"$headers" || bad "$name: no RELRO segment"
  dynamic=$(readelf -dW "$program")
  grep -qE 'FLAGS.*(BIND_NOW|NOW)' <<<"$dynamic" || bad "$name: relocations not bound at start (no BIND_NOW)"
  symbols=$(readelf -sW "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || bad "$name: no stack protector"
  case $name in
    CORKDOOR|CORKRSET|corkwall-door)
      file_type=$(file -b "$program" 2>/dev/null || true)
      if [ -n "$file_type" ] && ! grep -q 'static-pie' <<<"$file_type"; then
        bad "$name: meant to be linked statically as static-pie, is: $file_type"
      fi ;;
  esac
  [ $fail -eq 0 ] && echo "ok: $name"
done

# Every compile of the programs' own sources carries the hardening flags.
commands=$build/compile_commands.json
[ -f "$commands" ] || { bad "no $commands"; exit 1; }
checked=0
while IFS= read -r command; do
  checked=$((checked + 1))
  for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection; do
    grep -q -- "$flag" <<<"$command" || bad "compiled without $flag: ${command##* -c }"
  done
  grep -qE -- '-fPIE|-fPIC' <<<"$command" || bad "compiled without -fPIE: ${command##* -c }"
done < <(grep -E '"command": .*/(common|door|reset|installer|launcher)/[^/"]+\.cpp' "$commands" | grep -v '_test\.cpp')
[ "$checked" -gt 0 ] || bad "no compile commands of the programs found"
echo "compile commands checked: $checked"
exit $fail
