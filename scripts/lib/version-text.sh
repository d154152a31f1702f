# The version text of a source tree, as CMakeLists.txt sets it (set(OMBRIVO_VERSION_TEXT "X.YYY")).
# Source this file; version_text ROOT prints it, or fails when CMakeLists.txt holds none.
version_text() {  # version_text ROOT
  local v
  # A CR before the line end is allowed, so a checkout with Windows line ends is still read.
  v=$(sed -n 's/^set(OMBRIVO_VERSION_TEXT "\([^"]*\)")\r\{0,1\}$/\1/p' "$1/CMakeLists.txt") && [[ -n $v ]] || return 1
  echo "$v"
}
