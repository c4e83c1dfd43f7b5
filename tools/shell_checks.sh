# Checks for the shell tests of the tools; source this file. Counts failed
# checks in $fails.
fails=0

check() {  # check WHAT CONDITION...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fails=$((fails + 1)); fi
}

# "yes" while a process runs (a zombie does not).
alive() {
  local st
  st=$(ps -o stat= -p "$1" 2>/dev/null)
  if [ -n "$st" ] && [ "${st#Z}" = "$st" ]; then echo yes; else echo no; fi
}
