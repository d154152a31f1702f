# The one time a release carries, so two builds of one commit agree whenever and wherever they run.
# Source this file; source_date_epoch ROOT prints it, in seconds since 1970:
#  - SOURCE_DATE_EPOCH when it is set (the usual way to pin a build's time);
#  - else the time of ROOT's last commit (a shallow clone has it too);
#  - else, with no git or no repository at ROOT (an unpacked `git archive`, a copied folder), the newest
#    modification time of its files: `git archive` gives every file the commit's time, so that is the
#    same time git would have given.
source_date_epoch() {  # source_date_epoch ROOT
  local root=$1 t top
  if [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then echo "$SOURCE_DATE_EPOCH"; return 0; fi
  # Only ROOT's own repository: a tarball unpacked inside some other repository must not take its time.
  if top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) && [[ $top -ef $root ]] &&
     t=$(git -C "$root" log -1 --format=%ct 2>/dev/null) && [[ -n $t ]]; then
    echo "$t"; return 0
  fi
  t=$(find "$root" \( -path "$root/build" -o -path "$root/dist" -o -path "$root/.git" \) -prune -o \
        -type f -printf '%Ts\n' | sort -n | tail -n 1)
  [[ -n $t ]] || return 1
  echo "$t"
}
