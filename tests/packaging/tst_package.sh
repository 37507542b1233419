#!/usr/bin/env bash
# tst_package.sh <source root> <package build folder> <version> <1 if quillby-cli is built>
# Builds the Debian package, unpacks it with dpkg -x and checks its files, its control fields,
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

# Exactly these files, nothing from the tests, the benchmarks or the test service.
expected=(usr/bin/quillby usr/share/applications/quillby.desktop usr/share/icons/hicolor/scalable/apps/quillby.svg)
sizes=(16 32 48 64 128 256)
for n in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${n}x${n}/apps/quillby.png"); done
if [ "$with_cli" = 1 ]; then expected+=(usr/bin/quillby-cli); fi
actual="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$actual" = "$wanted" ]; then pass "installed files"; else
  fail "installed files differ (- expected, + packaged):"; diff <(echo "$wanted") <(echo "$actual") || true; fi

for exe in usr/bin/quillby $([ "$with_cli" = 1 ] && echo usr/bin/quillby-cli); do
  [ -f "$root/$exe" ] && [ -x "$root/$exe" ] && pass "$exe is executable" || fail "$exe missing or not executable"
  # No run path into the build tree: the program must stand on the system's libraries alone.
  if readelf -d "$root/$exe" 2>/dev/null | grep -qE 'R(UN)?PATH'; then fail "$exe carries an RPATH/RUNPATH"; fi
done

entry="$root/usr/share/applications/quillby.desktop"
if [ ! -f "$entry" ]; then fail "no desktop entry"; else
  if out="$(desktop-file-validate "$entry" 2>&1)" && [ -z "$out" ]; then pass "desktop entry validates"
  else fail "desktop-file-validate: $out"; fi
  for line in 'Exec=quillby %F' 'Icon=quillby' 'Type=Application' 'Terminal=false' \
              'MimeType=image/png;image/jpeg;image/webp;'; do
    grep -qxF "$line" "$entry" || fail "desktop entry lacks '$line'"
  done
fi

icons="$root/usr/share/icons/hicolor"
grep -qs '<svg' "$icons/scalable/apps/quillby.svg" && pass "scalable icon is SVG" || fail "scalable icon missing or not SVG"
for n in "${sizes[@]}"; do
  png="$icons/${n}x${n}/apps/quillby.png"
  [ -f "$png" ] || { fail "icon ${n}x${n} missing"; continue; }
  got="$(identify -format '%m %wx%h' "$png" 2>/dev/null || true)"
  [ "$got" = "PNG ${n}x${n}" ] && pass "icon ${n}x${n}" || fail "icon ${n}x${n} is '$got'"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillby ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
# Shared libraries (found by dpkg-shlibdeps) and the run-time modules that it cannot see.
for pkg in libqt6core6 libqt6gui6 libqt6network6 libqt6qml6 libqt6quick6 libqt6keychain1 \
           ca-certificates qt6-qpa-plugins qt6-image-formats-plugins qml6-module-qtquick qml6-module-qtqml \
           qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts \
           qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel; do
  [[ ", $depends," =~ ,\ $pkg[\ ,] ]] || fail "Depends lacks $pkg"
done
[[ "$(field Recommends)" == *gnome-keyring* ]] || fail "Recommends lacks gnome-keyring"
pass "control fields checked"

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
