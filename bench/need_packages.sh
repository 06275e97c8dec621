# Sourced by the benchmark scripts: installs the Debian packages a script needs when run as root,
# otherwise says which are missing and exits 2.
#   need_packages SCRIPT PACKAGE...   (nothing to do when no package is given)
need_packages() {
  local who=$1
  shift
  [ $# -gt 0 ] || return 0
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "$@" >/dev/null 2>&1 || { apt-get update >/dev/null && apt-get install -y "$@" >/dev/null; }
  else
    echo "$who: needs $* (apt-get install $*)" >&2
    exit 2
  fi
}
