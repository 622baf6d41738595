#!/bin/bash
# The Debian package as `make deb` makes it, checked as a user meets it: its name and version,
# its files, its dependencies, lintian's verdict, and the programs unpacked into a root of their
# own and run from another directory, where they must find their data in /usr/share/nokturn.
#   package_test.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d "$build/package-test.XXXXXX")
socket=nokturn-package-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
passed=0 failed=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
expect_eq() { # WHAT EXPECTED GOT
  if [[ $2 == "$3" ]]; then pass; else fail "$1"$'\n'"expected: $2"$'\n'"got:      $3"; fi
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
version=$("$build/nokturn-report" --version)
version=${version#nokturn-report }
deb=$work/nokturn_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { fail "no $deb"; ls "$work"; exit 1; }
expect_eq "the package's version" "$version" "$(dpkg-deb -f "$deb" Version)"

expected_files="/usr/bin/nokturn
/usr/bin/nokturn-report
/usr/share/applications/nokturn.desktop
/usr/share/bash-completion/completions/nokturn-report
/usr/share/doc/nokturn/changelog.gz
/usr/share/doc/nokturn/copyright
/usr/share/man/cs/man1/nokturn-report.1.gz
/usr/share/man/cs/man1/nokturn.1.gz
/usr/share/man/man1/nokturn-report.1.gz
/usr/share/man/man1/nokturn.1.gz
/usr/share/nokturn/Help.TXT
/usr/share/nokturn/Hvezdy.TXT
/usr/share/nokturn/katal.dat"
expect_eq "the package's files" "$expected_files" \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)"
# Owned by root, programs executable, the rest readable by all.
expect_eq "owners and modes" "" "$(dpkg-deb -c "$deb" | awk '$2 != "root/root" ||
  ($6 ~ /\/bin\/./ && $1 != "-rwxr-xr-x") || ($6 !~ /\/bin\// && $1 !~ /^(-rw-r--r--|drwxr-xr-x)$/)')"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 liberfa1 libdate-tz3; do
  [[ $depends == *"$library "* ]] && pass || fail "Depends lacks $library: $depends"
done

if lintian_out=$(lintian --fail-on error,warning "$deb" 2>&1); then pass; else fail "lintian: $lintian_out"; fi

root=$work/root
dpkg-deb -x "$deb" "$root"
mkdir "$work/elsewhere"
cd "$work/elsewhere" || exit 1
expect_eq "nokturn-report night from the package" \
  "$("$build/nokturn-report" night --from 24.12.2026 --to 26.12.2026 --columns 3 --config none)" \
  "$("$root/usr/bin/nokturn-report" night --from 24.12.2026 --to 26.12.2026 --columns 3 --config none 2>&1)"
expect_eq "the catalog's names from the package" "$("$build/nokturn-report" names)" \
  "$("$root/usr/bin/nokturn-report" names 2>&1)"
expect_eq "nokturn --version" "nokturn $version" "$("$root/usr/bin/nokturn" --version)"

# The manual pages render without a warning, the Czech ones with their accents.
for page in "$root"/usr/share/man/man1/*.gz "$root"/usr/share/man/cs/man1/*.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  expect_eq "warnings of $page" "" "$warnings"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/cs/man1/nokturn.1.gz" 2>/dev/null |
  grep -q 'předpověď minim proměnných zákrytových dvojhvězd' && pass || fail "the Czech page's accents"

# The full-screen program opens on the packaged catalog (no box says it is missing), offers the
# packaged catalogs on F3 and shows the packaged help text on F1.
screen() { tmux -L "$socket" capture-pane -p -t main; }
wait_for() {
  for _ in $(seq 100); do screen | grep -q "$1" && return 0; sleep 0.05; done
  return 1
}
tmux -L "$socket" -f /dev/null new-session -d -s main -x 80 -y 25 "TERM=xterm-256color $root/usr/bin/nokturn -cs"
if wait_for Soubory; then
  sleep 0.3
  screen | grep -q nenalezen && fail "nokturn from the package: $(screen)" || pass
  tmux -L "$socket" send-keys -t main F3
  wait_for 'share/nokturn/\*\.dat' && pass || fail "F3 from the package: $(screen)"
  tmux -L "$socket" send-keys -t main Escape
  sleep 0.2  # a lone Esc counts only once ESCDELAY has passed without a key behind it
  tmux -L "$socket" send-keys -t main F1
  wait_for 'NOKTURN - POPIS PROGRAMU' && pass || fail "F1 from the package: $(screen)"
  tmux -L "$socket" send-keys -t main M-x
else
  fail "nokturn from the package did not start: $(screen)"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
