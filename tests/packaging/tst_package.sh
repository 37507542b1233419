#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tst_package.sh <source root> <package build folder> <version> <1 if quillby-cli is built>
# Builds the Debian package, unpacks it with dpkg -x and checks its files, its metadata (desktop
# entry, AppStream, manual pages, copyright, changelog), its control fields, what lintian says,
# that apt would install it, and that the installed program starts on its own.
set -euo pipefail
src="$1" build="$2" version="$3" with_cli="${4:-0}"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

start=$SECONDS
deb="$(QUILLBY_PACKAGE_DIR="$build" "$src/scripts/package" 2>"$scratch/package.log")" || {
  tail -40 "$scratch/package.log"; echo "FAIL: scripts/package"; exit 1; }
echo "scripts/package took $((SECONDS - start)) s: $deb"

arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "quillby_${version}_${arch}.deb" ] && pass "file name $(basename "$deb")" \
  || fail "file name $(basename "$deb"), expected quillby_${version}_${arch}.deb"

root="$scratch/root"
dpkg -x "$deb" "$root"

id=io.github.quillby.Quillby
# Exactly these files, nothing from the tests, the benchmarks or the test service.
expected=(usr/bin/quillby usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml
          usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man1/quillby.1.gz
          usr/share/doc/quillby/copyright usr/share/doc/quillby/changelog.gz
          usr/share/kio/servicemenus/$id.servicemenu.desktop usr/share/nemo/actions/quillby-compress.nemo_action
          usr/share/nautilus-python/extensions/quillby_compress.py)
sizes=(16 32 48 64 128 256)
for n in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${n}x${n}/apps/$id.png"); done
pages=(quillby)
if [ "$with_cli" = 1 ]; then
  expected+=(usr/bin/quillby-cli usr/share/man/man1/quillby-cli.1.gz usr/lib/systemd/user/quillby-watch@.service)
  pages+=(quillby-cli)
fi
actual="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$actual" = "$wanted" ]; then pass "installed files"; else
  fail "installed files differ (- expected, + packaged):"; diff <(echo "$wanted") <(echo "$actual") || true; fi

for exe in usr/bin/quillby $([ "$with_cli" = 1 ] && echo usr/bin/quillby-cli); do
  [ -f "$root/$exe" ] && [ -x "$root/$exe" ] && pass "$exe is executable" || fail "$exe missing or not executable"
  # No run path into the build tree: the program must stand on the system's libraries alone.
  if readelf -d "$root/$exe" 2>/dev/null | grep -qE 'R(UN)?PATH'; then fail "$exe carries an RPATH/RUNPATH"; fi
  # What is loaded when first needed (SharedLibrary.h) must not be linked: it would load at start.
  linked="$(readelf -d "$root/$exe" 2>/dev/null \
    | grep -oE '\[lib(curl|crypto|ssl|avif|jpeg|webp|webpmux|webpdemux|deflate|imagequant|jxl|zopfli)\.so[^]]*\]' || true)"
  [ -z "$linked" ] || fail "$exe links what is loaded when first needed: $(echo $linked)"
done

entry="$root/usr/share/applications/$id.desktop"
if [ ! -f "$entry" ]; then fail "no desktop entry"; else
  if out="$(desktop-file-validate "$entry" 2>&1)" && [ -z "$out" ]; then pass "desktop entry validates"
  else fail "desktop-file-validate: $out"; fi
  for line in 'Exec=quillby %F' "Icon=$id" 'Type=Application' 'Terminal=false' \
              'MimeType=image/png;image/jpeg;image/webp;' 'StartupWMClass=quillby'; do
    grep -qxF "$line" "$entry" || fail "desktop entry lacks '$line'"
  done
fi

# The installed menu entries and unit are the checked ones (tst_service_files checks those).
for file in filemanager/$id.servicemenu.desktop:usr/share/kio/servicemenus/$id.servicemenu.desktop \
            filemanager/quillby-compress.nemo_action:usr/share/nemo/actions/quillby-compress.nemo_action \
            filemanager/quillby_compress.py:usr/share/nautilus-python/extensions/quillby_compress.py \
            $([ "$with_cli" = 1 ] && echo systemd/quillby-watch@.service:usr/lib/systemd/user/quillby-watch@.service); do
  cmp -s "$src/packaging/${file%%:*}" "$root/${file#*:}" && pass "${file#*:} installed" || fail "${file#*:} missing or differs"
done
if [ "$with_cli" = 1 ]; then
  # The unit's program is the packaged one.
  exec_path="$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$root/usr/lib/systemd/user/quillby-watch@.service")"
  [ -x "$root$exec_path" ] && pass "unit runs $exec_path" || fail "unit runs $exec_path, which the package does not hold"
fi

icons="$root/usr/share/icons/hicolor"
grep -qs '<svg' "$icons/scalable/apps/$id.svg" && pass "scalable icon is SVG" || fail "scalable icon missing or not SVG"
for n in "${sizes[@]}"; do
  png="$icons/${n}x${n}/apps/$id.png"
  [ -f "$png" ] || { fail "icon ${n}x${n} missing"; continue; }
  got="$(identify -format '%m %wx%h' "$png" 2>/dev/null || true)"
  [ "$got" = "PNG ${n}x${n}" ] && pass "icon ${n}x${n}" || fail "icon ${n}x${n} is '$got'"
done

metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
  # Pedantic notes (such as the upper-case letter in the id) are not failures; errors and
  # warnings are.
  if out="$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)" \
     && ! grep -qE '^[EW]: ' <<<"$out"; then pass "metainfo validates"
  else fail "appstreamcli validate:"; echo "$out"; fi
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    && pass "metainfo launches the desktop entry" || fail "metainfo does not name $id.desktop"
  for exe in "${pages[@]}"; do
    grep -qF "<binary>$exe</binary>" "$metainfo" || fail "metainfo does not provide $exe"
  done
  for type in image/png image/jpeg image/webp; do
    grep -qF "<mediatype>$type</mediatype>" "$metainfo" || fail "metainfo does not provide $type"
  done
  grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
fi

for page in "${pages[@]}"; do
  gz="$root/usr/share/man/man1/$page.1.gz"
  [ -f "$gz" ] || continue
  gzip -t "$gz" 2>/dev/null && pass "man page $page is gzip" || fail "man page $page is not gzip"
  # man's own lint: troff and man(7) warnings go to stderr.
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] && pass "man page $page renders" || fail "man page $page: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$gz" 2>/dev/null)"
  zcat "$gz" | grep -q "^\.TH .* \"quillby $version\"" || fail "man page $page does not say version $version"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT 'EXIT STATUS' FILES 'SEE ALSO'; do
    grep -qx "$section" <<<"$text" || fail "man page $page lacks $section"
  done
done

doc="$root/usr/share/doc/quillby"
if [ -f "$doc/copyright" ]; then
  # Machine-readable (DEP-5): the format line, and a license paragraph for every license named.
  head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    && pass "copyright is machine-readable" || fail "copyright lacks the DEP-5 Format line"
  grep -qx 'License: GPL-3+' "$doc/copyright" || fail "copyright does not name GPL-3+"
  unexplained="$(awk 'BEGIN { RS = "" }
    { n = split($0, line, "\n")
      if (line[1] ~ /^License: /) { sub(/^License: /, "", line[1]); have[line[1]] = 1 }
      else for (i = 1; i <= n; i++) if (line[i] ~ /^License: /) { s = line[i]; sub(/^License: /, "", s); used[s] = 1 } }
    END { for (u in used) if (!(u in have)) print u }' "$doc/copyright")"
  [ -z "$unexplained" ] || fail "copyright has no license paragraph for: $unexplained"
  cmp -s "$src/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3 text"
fi
if [ -f "$doc/changelog.gz" ]; then
  got="$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>/dev/null || true)"
  [ "$got" = "$version" ] && pass "changelog's latest entry is $version" || fail "changelog's latest entry is '$got'"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillby ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
# Shared libraries (found by dpkg-shlibdeps) and what is loaded at run time, which it cannot see.
for pkg in libavif15 libcurl4 libssl3 libjpeg62-turbo libwebp7 libwebpmux3 libwebpdemux2 libdeflate0 libimagequant0 libjxl0.7 libzopfli1 \
           libqt6core6 libqt6gui6 libqt6network6 libqt6qml6 libqt6quick6 libqt6keychain1 \
           ca-certificates qt6-qpa-plugins qt6-image-formats-plugins qml6-module-qtquick qml6-module-qtqml \
           qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts \
           qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel; do
  [[ ", $depends," =~ ,\ $pkg[\ ,] ]] || fail "Depends lacks $pkg"
done
# The lowest versions whose functions and options the code uses (src/core/CMakeLists.txt), and
# the versions installed here satisfy them.
for needed in "libcurl4 (>= 7.85.0)" "libavif15 (>= 0.11.0)"; do
  [[ ", $depends," == *", $needed,"* ]] || fail "Depends lacks '$needed': $depends"
  pkg="${needed%% *}" version="${needed##*>= }"; version="${version%)}"
  installed="$(dpkg-query -W -f='${Version}' "$pkg")"
  dpkg --compare-versions "$installed" ge "$version" || fail "$pkg $installed is older than $version"
done
[[ "$(field Recommends)" == *gnome-keyring* ]] || fail "Recommends lacks gnome-keyring"
# The GNOME Files entry's loader is offered, never required: nothing pulls Nautilus in.
[[ ", $(field Suggests)," =~ ,\ python3-nautilus[\ ,] ]] || fail "Suggests lacks python3-nautilus"
if [[ "$depends, $(field Recommends)" == *nautilus* ]]; then fail "Depends or Recommends names nautilus"; fi
pass "control fields checked"

# lintian: any error fails; warnings are printed (README's Install section says why each stays).
lintian_rc=0
lintian_out="$(lintian --tag-display-limit 0 "$deb" 2>"$scratch/lintian.err")" || lintian_rc=$?
if grep -q '^E: ' <<<"$lintian_out"; then fail "lintian errors:"; grep '^E: ' <<<"$lintian_out"
elif [ "$lintian_rc" -ne 0 ]; then fail "lintian exit $lintian_rc:"; cat "$scratch/lintian.err"
else pass "lintian: no errors"; fi
grep '^W: ' <<<"$lintian_out" | sed 's/^/lintian /' || true

if out="$(apt-get install --simulate "$deb" 2>&1)" && grep -q '^Inst quillby ' <<<"$out"; then
  pass "apt-get install --simulate"
else fail "apt-get install --simulate:"; echo "$out" | tail -20; fi

# The unpacked program, from outside the build tree, must start and keep running (the QML
# module is linked in): a timeout is the pass, an early exit or a missing module the failure.
run_home="$scratch/home"; mkdir -p "$run_home/run"; chmod 700 "$run_home/run"
set +e
(cd "$scratch" && env -u QML_IMPORT_PATH -u QML2_IMPORT_PATH -u QT_PLUGIN_PATH \
   HOME="$run_home" XDG_RUNTIME_DIR="$run_home/run" XDG_DATA_HOME="$run_home/data" \
   XDG_CONFIG_HOME="$run_home/config" QT_QPA_PLATFORM=offscreen \
   timeout 5 "$root/usr/bin/quillby") >"$scratch/run.log" 2>&1
rc=$?
set -e
if [ "$rc" -eq 124 ] && ! grep -qiE 'is not installed|module .* not found|cannot load|failed to load' "$scratch/run.log"; then
  pass "installed quillby starts"
else
  fail "installed quillby: exit $rc"; tail -20 "$scratch/run.log"
fi

echo "took $((SECONDS - start)) s in all"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
