#!/usr/bin/env bash
# The Debian package as a person meets it: lintian finds nothing to warn about; apt-get installs it; the
# program starts from its menu entry's Exec line on the X display in DISPLAY (`make check-package` gives
# it a private one, Xvfb with openbox), opens its help window and ends with exit code 0 on File > Exit;
# apt-get removes it again and nothing of it is left on the machine. Whatever happens on the way, the
# package and anything its installation brought along are removed before the script ends.
#
#   tests/package/run.sh <package.deb> [output folder]
#
# Needs root. The output folder (default: package-test/ beside the package) receives lintian.log,
# apt.log, program.log and installed.png, a picture of the screen with the installed program's windows.
set -euo pipefail

deb=$(realpath "$1")
out=$(realpath -m "${2:-$(dirname "$deb")/package-test}")
started=$SECONDS

step() { echo "[$(( SECONDS - started )) s] $*"; }
fail() {
  echo "FAILED: $*" >&2
  if [[ -s ${out:-}/program.log ]]; then
    echo "The program's last words ($out/program.log):" >&2
    tail -n 20 "$out/program.log" >&2
  fi
  exit 1
}

(( $(id -u) == 0 )) || fail "installing a package needs root: run this as root"
[[ -n ${DISPLAY:-} ]] || fail "no X display: run it through make check-package, which gives it a private one"
[[ -f $deb ]] || fail "no package at $deb"

package=$(dpkg-deb --field "$deb" Package)
mkdir -p "$out"
rm -f "$out"/*.log "$out/installed.png"
export XDG_RUNTIME_DIR="$out/xdg-runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Two runs at once, from two checkouts, would install and remove the one package under each other.
lock_dir=/run/lock
[[ -d $lock_dir ]] || lock_dir=/tmp
exec 9>"$lock_dir/$package-package-test.lock"
flock --wait 3600 9 || fail "another package test kept its lock for an hour"

installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null) == installed ]]; }
known() { dpkg-query -W "$1" >/dev/null 2>&1; }
if known "$package"; then
  fail "$package is already on this machine (dpkg-query -W $package); the test installs and removes it, so" \
    "remove it first: apt-get purge $package"
fi

step "lintian"
# lintian needs no more than to read the package, and asks not to be run as root: it reads a copy as
# nobody.
inspected=$(mktemp -d)
chmod 755 "$inspected"
install -m 644 "$deb" "$inspected/"
lintian_status=0
runuser -u nobody -- lintian --display-info --fail-on error,warning "$inspected/$(basename "$deb")" \
  >"$out/lintian.log" 2>&1 || lintian_status=$?
rm -rf "$inspected"
cat "$out/lintian.log"
(( lintian_status == 0 )) || fail "lintian reports errors or warnings (exit code $lintian_status)"
echo "lintian: no error and no warning"

# What the installation brings along besides the package: the packages apt would install that are not
# here yet. They go again with the package.
newcomers=$(apt-get install --simulate "$deb" 2>/dev/null | awk '$1 == "Inst" { print $2 }' | grep -vx "$package" || true)
# The package's files and folders, and which of those folders were here before it.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -vx '' )
folders_before=()
for path in "${paths[@]}"; do
  if [[ -d $path ]]; then folders_before+=("$path"); fi
done
stamp="$out/before-install"
touch "$stamp"
program=

remove_everything() {
  local status=$?
  set +e
  if [[ -n $program ]] && kill -0 "$program" 2>/dev/null; then
    kill "$program"
    wait "$program"
  fi
  if known "$package"; then
    step "removing $package${newcomers:+ and ${newcomers//$'\n'/ }}"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 "$package" $newcomers \
      >>"$out/apt.log" 2>&1 || echo "apt-get purge failed; see $out/apt.log" >&2
  fi
  if known "$package"; then
    echo "FAILED: $package could not be removed: remove it by hand (apt-get purge $package)" >&2
    status=1
  fi
  exit "$status"
}
trap remove_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "$deb" >"$out/apt.log" 2>&1 \
  || { cat "$out/apt.log"; fail "apt-get install failed"; }
installed "$package" || fail "apt-get install left $package not installed"
if [[ -n $newcomers ]]; then echo "the package brought along: ${newcomers//$'\n'/ }"; fi

# What a person's desktop does with the menu entry: run its Exec line, found on the ordinary PATH.
entry=$(dpkg -L "$package" | grep -E '^/usr/share/applications/[^/]+\.desktop$' | head -n 1)
[[ -n $entry ]] || fail "the package has no menu entry under /usr/share/applications"
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "$entry" | head -n 1)
[[ -n $exec_line ]] || fail "$entry has no Exec line"
# Field codes (%f, %U, ...) stand for files and addresses handed over by the desktop: none here.
read -r -a command <<<"$(sed -E 's/%[a-zA-Z]//g; s/%%/%/g' <<<"$exec_line")"

window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
shown() { [[ -n $(window "$1") ]]; }
wait_for() {
  local what=$1 tenths=$(( $2 * 10 )); shift 2
  until "$@" >/dev/null 2>&1; do
    kill -0 "$program" 2>/dev/null || fail "the program ended while waiting for $what"
    (( tenths-- > 0 )) || fail "gave up waiting for $what"
    sleep 0.1
  done
}

step "starting \"$exec_line\" from $entry"
env -i DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$out" LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  "${command[@]}" >"$out/program.log" 2>&1 &
program=$!
wait_for 'the window "Setup"' 60 shown Setup
executable=$(readlink "/proc/$program/exe")
owner=$(dpkg -S "$executable" 2>/dev/null | cut -d: -f1)
[[ $owner == "$package" ]] || fail "the menu entry started $executable, which is not the package's program"
step "the main window is up: $executable of $package"
wait_for "the help window" 60 shown "Instructions for Settings utility"
sleep 1
import -window root "$out/installed.png"
step "the help window is up (pictured in $out/installed.png); File > Exit"
main=$(window Setup)
# The window manager may hand the keyboard on a moment later: ask again until the main window has it.
has_keyboard() { [[ $(xdotool getactivewindow) == "$1" ]] || { xdotool windowactivate "$1"; false; }; }
wait_for "the main window to take the keyboard" 20 has_keyboard "$main"
# The File menu drops down as a window of its own.
windows_of_program() { xdotool search --onlyvisible --pid "$program" | sort; }
new_window() { [[ -n $(comm -13 <(echo "$1") <(windows_of_program)) ]]; }
before=$(windows_of_program)
xdotool key --clearmodifiers alt+f
wait_for "the File menu" 20 new_window "$before"
xdotool key --clearmodifiers e
for (( tenths = 300; tenths > 0; --tenths )); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
(( tenths > 0 )) || fail "the program did not end after File > Exit"
status=0
wait "$program" || status=$?
program=
(( status == 0 )) || fail "the program ended with exit code $status after File > Exit; see $out/program.log"
step "the program ended with exit code 0"

step "apt-get purge $package"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=600 "$package" $newcomers \
  >>"$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt-get purge failed"; }
step "looking for what the package left behind"

listed=$(dpkg -L "$package" 2>/dev/null || true)
[[ -z $listed ]] || fail "dpkg -L $package still lists files after the purge"$'\n'"$listed"
if known "$package"; then fail "dpkg still knows $package after the purge"; fi
for newcomer in $newcomers; do
  if known "$newcomer"; then fail "$newcomer, which came with the package, is still installed"; fi
done
left=()
for path in "${paths[@]}"; do
  if [[ -e $path || -L $path ]] && ! printf '%s\n' "${folders_before[@]}" | grep -qxF -- "$path"; then
    left+=("$path")
  fi
done
(( ${#left[@]} == 0 )) || fail "the purge left the package's paths behind: ${left[*]}"
# Caches that the desktop's own packages rebuild when files come and go (icons, menu entries) must not
# name the package's files any more.
desktop_id=$(basename "$entry" .desktop)
mapfile -t named < <(find /usr -xdev -newer "$stamp" ! -type d \( -name "*$package*" -o -name "*$desktop_id*" -o \
  -exec grep -qsF -e "$desktop_id" -e "$package" {} \; \) -print)
(( ${#named[@]} == 0 )) || fail "files under /usr still name the package after the purge: ${named[*]}"
step "the package is gone: dpkg -L lists nothing and no file under /usr names it"
echo "the installed package passed: $(( SECONDS - started )) s"
