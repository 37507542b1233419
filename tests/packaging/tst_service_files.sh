#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_service_files.sh <source root> <quillby-cli or "">
# The files that put quillby where people already are: the systemd user unit (systemd-analyze
# verify), the desktop entry and the Dolphin service menu (desktop-file-validate), the Nemo
# action (the keys Nemo needs). Exit 77 (skipped) when a checking tool is missing.
set -euo pipefail
src="$1" cli="${2:-}"
packaging="$src/packaging"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
for tool in systemd-analyze desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

unit="$packaging/systemd/quillby-watch@.service"
if [ ! -f "$unit" ]; then fail "no $unit"; else
  # verify checks that the program exists: the installed path becomes the built program.
  # The manual page is not installed here, so it is not looked up.
  copy="$scratch/quillby-watch@.service"
  if [ -n "$cli" ]; then sed "s|/usr/bin/quillby-cli|$cli|" "$unit" >"$copy"; else cp "$unit" "$copy"; fi
  mkdir -p "$scratch/run"; chmod 700 "$scratch/run"
  export XDG_RUNTIME_DIR="$scratch/run"
  for instance in "" "$(systemd-escape --path "/home/me/Pictures/My Export")"; do
    target="$copy"
    if [ -n "$instance" ]; then target="$scratch/quillby-watch@$instance.service"; cp "$copy" "$target"; fi
    if out="$(systemd-analyze verify --user --man=no "$target" 2>&1)" && [ -z "$out" ]; then
      pass "unit verifies (${instance:-template})"
    else fail "systemd-analyze verify ${instance:-template}: $out"; fi
  done
  grep -qxF 'ExecStart=/usr/bin/quillby-cli --watch "%f"' "$unit" || fail "unit does not run quillby-cli --watch on its folder"
  grep -qxF 'Restart=on-failure' "$unit" || fail "unit does not restart on failure"
  grep -qxF 'WantedBy=default.target' "$unit" || fail "unit is not wanted by the user's default target"
  # What the instance names, unescaped as %f gives it to the program.
  got="$(systemd-escape --unescape --path "$(systemd-escape --path "/home/me/Pictures/My Export")")"
  [ "$got" = "/home/me/Pictures/My Export" ] && pass "instance names the folder" || fail "instance unescapes to '$got'"
fi

validate() { # file, then the errors that its type brings and that are allowed
  local file="$1" out; shift
  out="$(desktop-file-validate "$file" 2>&1 || true)"
  for allowed in "$@"; do out="$(grep -vF "$allowed" <<<"$out" || true)"; done
  [ -z "$out" ] && pass "$(basename "$file") validates" || fail "desktop-file-validate $(basename "$file"): $out"
}

entry="$packaging/io.github.quillby.Quillby.desktop"
validate "$entry"
grep -qx 'Actions=compress;' "$entry" || fail "desktop entry has no compress action"
awk '/^\[Desktop Action compress\]/ { inside = 1; next } /^\[/ { inside = 0 } inside' "$entry" \
  | grep -qxF 'Exec=quillby %F' || fail "desktop entry's action does not run quillby %F"

menu="$packaging/filemanager/io.github.quillby.Quillby.servicemenu.desktop"
# KIO's service menus are Type=Service files with MimeType and Actions, which the validator
# only knows for applications; anything else it says is a failure.
validate "$menu" 'but the type is "Service" while this key is only valid for type "Application"'
for line in 'Type=Service' 'X-KDE-ServiceTypes=KonqPopupMenu/Plugin' \
            'MimeType=image/png;image/jpeg;image/webp;inode/directory;' 'Exec=quillby %F' 'Name=Compress with quillby'; do
  grep -qxF "$line" "$menu" || fail "service menu lacks '$line'"
done

nemo="$packaging/filemanager/quillby-compress.nemo_action"
[ "$(head -1 "$nemo")" = '[Nemo Action]' ] || fail "Nemo action does not start with [Nemo Action]"
for line in 'Name=Compress with quillby' 'Exec=quillby %F' 'Selection=notnone' \
            'Mimetypes=image/png;image/jpeg;image/webp;inode/directory;'; do
  grep -qxF "$line" "$nemo" || fail "Nemo action lacks '$line'"
done
# Keys Nemo does not know are ignored silently: only these are written.
unknown="$(grep -E '^[A-Za-z-]+=' "$nemo" | cut -d= -f1 \
  | grep -vxE 'Name|Comment|Exec|Icon-Name|Selection|Extensions|Mimetypes|Dependencies|Conditions|Separator|Quote|EscapeSpaces|Active|Stock-Id|Terminal' || true)"
[ -z "$unknown" ] && pass "Nemo action keys" || fail "Nemo action has keys Nemo does not read: $unknown"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
