# shellcheck shell=sh
# The spool folder of the run command's sample print job (tools/run.sh), made
# as the print back end would make it. Sourced, not run.
#
# make_spool_folder ROOT: makes ROOT/<user> and its "working" folder and sets
# spool_folder to ROOT/<user>. The root is shared by every user: when missing
# it is made open to all and sticky, as /tmp is, so that each user makes a
# folder of their own in it and none can remove or rename another's. Only the
# user's own folder is private: the program takes jobs only from a spool
# folder that nobody else can write into, so it is made for the user alone
# whatever the caller's umask, and narrowed when an earlier run left it open.
#
# Another user may have made ROOT/<user> first, open to them, or made it a
# link to a folder of anyone's: the job would be written where they read it,
# and a chmod through the link would narrow the folder it names (any folder,
# for a run as root). Such a folder, or such a "working" folder, is refused
# before anything is written or changed, and make_spool_folder returns 1: in
# a sticky root only its owner or an administrator can remove it.
make_spool_folder() {
  if [ ! -d "$1" ]; then
    (umask 022 && mkdir -p "$1") && chmod 1777 "$1"
  fi
  spool_folder="$1/$(id -un)"
  # Without -p: whatever stands there now is judged below, not taken.
  if [ ! -e "$spool_folder" ] && [ ! -L "$spool_folder" ]; then
    (umask 077 && mkdir "$spool_folder" 2>/dev/null) || :
  fi
  users_own_folder "$spool_folder" || return 1
  # The user's own, which nobody else can rename in a sticky root: what the
  # chmod reaches is what was checked.
  chmod 700 "$spool_folder"
  if [ ! -e "$spool_folder/working" ] && [ ! -L "$spool_folder/working" ]; then
    (umask 077 && mkdir "$spool_folder/working" 2>/dev/null) || :
  fi
  users_own_folder "$spool_folder/working" || return 1
  chmod 700 "$spool_folder/working"
}

# users_own_folder PATH: true when PATH is a folder of the user's, not a link
# (one look at the entry itself, which stat does not follow); otherwise says
# why on the error output.
users_own_folder() {
  entry=$(stat -c '%u %F' -- "$1" 2>/dev/null) || entry="missing"
  case "$entry" in
    "$(id -u) directory") return 0 ;;
    missing)
      echo "The spool folder $1 could not be made." >&2
      return 1 ;;
    *" symbolic link") why="it is a symbolic link" ;;
    *" directory") why="it belongs to another user ($(stat -c %U -- "$1"))" ;;
    *) why="it is not a folder" ;;
  esac
  echo "The spool folder $1 cannot be used: $why. Nothing was written into it." >&2
  echo "An administrator must remove it; the next run then makes it for you alone." >&2
  return 1
}
