#!/bin/bash
# The bash completion of nokturn-report as bash calls it: the words typed so far in COMP_WORDS,
# the one being completed last, and what it offers in COMPREPLY.
#   completion_test.sh COMPLETION_FILE NOKTURN_REPORT
set -u
source "$1"
tool=$2
compopt() { :; }  # only a completion that bash itself runs may set its options
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A catalog of its own, to see that --catalog's stars are offered rather than the bundled ones.
printf 'XY Zzz     9.0  9.5 52500.1234     1.234567    3.0  1.50  40 1\r\nXY Uuu     9.0  9.5 52500.1234     1.234567    3.0  1.50  40 1\r\n' >"$work/own.dat"

passed=0 failed=0
# check EXPECTED WORD...: the offers, one a line, for the words typed (the last one is completed).
check() {
  local expected=$1
  shift
  COMP_WORDS=("$tool" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _nokturn_report nokturn-report "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  expected=$(printf '%s\n' "$expected" | sort)
  if [[ $got == "$expected" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s\nexpected:\n%s\ngot:\n%s\n' "$*" "$expected" "$got"
  fi
}
lines() { printf '%s\n' "$@"; }

check "$(lines night star chart names import --help -h --version)" ""
check "$(lines night names)" n
check --width chart --from 1.1.2027 --wi
check "$(lines --secondary --site --sky --svg)" chart --width 100 --s
check --moon-distance chart --mo
check "" night --wi                        # --width belongs to chart
check "" chart --width ""
check "$(lines classic true)" night --sky ""
check hjd star NAME --epochs h
check "$(lines 0 1 2 3)" night --visibility ""
check "$(lines 0 1 2 3)" night --columns ""
check "$(lines catalog time)" night --sort ""
check "$(lines text csv json ics)" star NAME --format ""
check csv night --format = c
check --sort night --so                    # --sort belongs to night
check "" star --so
check "$(lines --from --format)" star --f
check "$(lines "XY Uuu" "XY Zzz")" star --format csv --catalog "$work/own.dat" ""   # csv is no star's name
check true night --sky = t                 # --sky=t, which bash breaks at "="
check --sky=true night --sky=t             # where "=" breaks no word
check Europe/Prague night --zone Europe/Pra
check UTC night --zone UT
check "" night --from ""
check "" night --altitude ""
check --raw night --r
check --secondary night --se
check "" star NAME --se                    # --secondary belongs to night
check --altitude night --al                # --all belongs to star
check "$(lines --altitude --all)" star --al
check "$(lines --catalog --help)" names --
check "$(lines "BETA Lyr" "BETA Per")" star bet
check "BETA Per" star betap                # without blanks and case, as the tool matches
check "BETA Per" star '"beta p'            # inside quotes
check "BETA Per" star 'BETA\ P'            # with the blank escaped
check "$(lines "XY Uuu" "XY Zzz")" star --catalog "$work/own.dat" ""
check "XY Zzz" star --catalog = "$work/own.dat" xyz
check "" star --catalog "$work/none.dat" ""
check "" star "BETA Per" ""                # the name is there already
check "" night ""
check import i
check gcvs import ""
check "$work/own.dat" import gcvs "$work/ow"
check "$work/own.dat" import --mag-max 9 gcvs "$work/ow"   # the option's value is no word of its own
check "" import gcvs own.dat ""                           # the file is there already
check "$(lines --dec-min --dec-max --depth-min)" import gcvs own.dat --de
check "$(lines jd hjd bjd)" import gcvs own.dat --scale ""
check "$(lines EA EB EW)" import gcvs own.dat --type ""
check "" import gcvs own.dat --mag-max ""

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
