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
make_spool_folder() {
  if [ ! -d "$1" ]; then
    (umask 022 && mkdir -p "$1") && chmod 1777 "$1"
  fi
  spool_folder="$1/$(id -un)"
  (umask 077 && mkdir -p "$spool_folder/working")
  if [ -O "$spool_folder" ]; then chmod 700 "$spool_folder"; fi
}
