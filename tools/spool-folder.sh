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
# A root that is there already must be the superuser's or the user's, and
# closed to others' writing unless it is sticky (by its mode, its ACL or a
# group that others belong to): whoever else could rename what it holds could
# exchange the user's folder for one of theirs while it is set up, and receive
# the job. Such a root is refused before anything is written into it.
#
# Another user may have made ROOT/<user> first, open to them, or made it a
# link to a folder of anyone's: the job would be written where they read it,
# and a chmod through the link would narrow the folder it names (any folder,
# for a run as root). Such a folder, or such a "working" folder, is refused
# before anything is written or changed, and make_spool_folder returns 1: in
# a sticky root only its owner or an administrator can remove it. No chmod
# goes through a name: each folder is narrowed from inside, once the folder
# entered is found to be the one checked.
#
# A default ACL of the folder above (the root's) applies to the folders made
# in it whatever the umask, and theirs to what is written into them. Each
# folder is made with the mode of the user alone, which masks every entry it
# receives from the moment it exists, and the entries that let someone else
# in (its own, and those of its default ACL) are removed before anything is
# written into it; a default ACL entry that names the user, root or the
# user's own group is kept.
#
# What is the user's alone (a group, a default ACL's entry) is judged by the
# program's rule, written down once in ARCHITECTURE.md ("The user alone");
# tests/tools/useralone-cases.txt holds its cases, which the tests of both
# check.
#
# The tools' answers are read in the C locale, or as numbers: the words they
# print follow the user's language.
make_spool_folder() {
  if [ ! -e "$1" ] && [ ! -L "$1" ]; then
    # mkdir sets the mode of the folder it made itself, not through a name;
    # the folders above it are made as usual.
    # shellcheck disable=SC2174
    (umask 022 && mkdir -p -m 1777 -- "$1") || :
  fi
  spool_root_usable "$1" || return 1
  spool_folder="$1/$(id -un)"
  # Without -p: whatever stands there now is judged below, not taken.
  if [ ! -e "$spool_folder" ] && [ ! -L "$spool_folder" ]; then
    (umask 077 && mkdir -m 700 -- "$spool_folder" 2>/dev/null) || :
  fi
  users_own_folder "$spool_folder" || return 1
  folder_id=$checked_id
  (CDPATH='' cd -P -- "$spool_folder" 2>/dev/null && set_up_inside "$spool_folder" "$folder_id") || return 1
  # What is written into it next goes by its name: the name must still lead
  # to the folder that was set up.
  users_own_folder "$spool_folder" || return 1
  if [ "$checked_id" != "$folder_id" ]; then
    replaced "$spool_folder"
    return 1
  fi
}

# set_up_inside PATH ID, run in a subshell whose current folder is PATH:
# narrows the current folder to the user alone once it is found to be the
# folder checked (ID), and makes its "working" folder the same way.
set_up_inside() {
  if [ "$(LC_ALL=C stat -c %d:%i .)" != "$2" ]; then
    replaced "$1"
    return 1
  fi
  chmod 700 . || return 1
  narrow_acl "$1" || return 1
  if [ ! -e working ] && [ ! -L working ]; then
    (umask 077 && mkdir -m 700 working 2>/dev/null) || :
  fi
  users_own_folder working "$1/working" || return 1
  working_id=$checked_id
  if (CDPATH='' cd -P working 2>/dev/null && [ "$(LC_ALL=C stat -c %d:%i .)" = "$working_id" ] && chmod 700 .); then
    (CDPATH='' cd -P working && narrow_acl "$1/working") && return 0
    return 1
  fi
  replaced "$1/working"
  return 1
}

# narrow_acl NAME, run in the folder (narrowed to mode 700): removes from its
# ACL every entry that lets someone else than the user in, or would let them
# into what is made in it (its default ACL): another user, a group that is
# not surely the user's alone, and the rights of the owning group and of
# others (what is made there is owned by the group of whoever makes it, not
# by the folder's); otherwise says why, naming the folder NAME. A folder
# without an ACL is left as it is.
narrow_acl() {
  # ls marks a folder that has an ACL, its own or a default one, with a "+"
  # after its mode.
  # shellcheck disable=SC2012
  [ "$(LC_ALL=C ls -ld . | cut -c11)" = "+" ] || return 0
  if defaults=$(LC_ALL=C getfacl --default -cpnE . 2>/dev/null); then
    kept=""
    narrowed=""
    for entry in $defaults; do
      who=${entry#*:}
      who=${who%%:*}
      case "$entry" in
        # The mask follows from the entries kept.
        mask::*) continue ;;
        user::* | user:"$(id -u)":* | user:0:*) ;;
        user:*) narrowed=1; continue ;;
        group::---) ;;
        group::*) narrowed=1; entry=group::--- ;;
        group:*) group_alone "$who" || { narrowed=1; continue; } ;;
        other::---) ;;
        other::*) narrowed=1; entry=other::--- ;;
      esac
      kept="$kept${kept:+,}$entry"
    done
    # The folder's own entries go whole: it is the user's alone, as its mode
    # says. Its default ACL keeps what names the user alone.
    LC_ALL=C setfacl --set u::rwx,g::---,o::--- . 2>/dev/null &&
      { [ -z "$narrowed" ] || LC_ALL=C setfacl -d --set "$kept" . 2>/dev/null; } && return 0
  fi
  echo "The spool folder $1 cannot be used: its ACL could not be narrowed to you alone (getfacl and setfacl, of the acl package, do it). Nothing was written into it." >&2
  echo "An administrator must mend it, or remove it; the next run then makes it for you alone." >&2
  return 1
}

replaced() {
  echo "The spool folder $1 cannot be used: it was replaced while it was being set up." >&2
  echo "Nothing was written through its name; check who else can change the spool folders, then run again." >&2
}

# users_own_folder PATH [NAME]: true when PATH is a folder of the user's, not a
# link (one look at the entry itself, which stat does not follow), and then
# checked_id is its device and inode; otherwise says why on the error output,
# naming it NAME (PATH by default).
users_own_folder() {
  # The kind of the entry from its mode's number (%f, in hexadecimal): the
  # name stat gives it (%F) is in the user's language.
  entry=$(LC_ALL=C stat -c '%u %d:%i %f' -- "$1" 2>/dev/null) || entry="missing"
  checked_id=${entry#* }
  checked_id=${checked_id%% *}
  if [ "$entry" = missing ]; then
    echo "The spool folder ${2:-$1} could not be made." >&2
    return 1
  fi
  case "$((0x${entry##* } & 0170000))" in
    "$((0040000))")
      [ "${entry%% *}" = "$(id -u)" ] && return 0
      why="it belongs to another user ($(LC_ALL=C stat -c %U -- "$1"))" ;;
    "$((0120000))") why="it is a symbolic link" ;;
    *) why="it is not a folder" ;;
  esac
  echo "The spool folder ${2:-$1} cannot be used: $why. Nothing was written into it." >&2
  echo "An administrator must remove it; the next run then makes it for you alone." >&2
  return 1
}

# spool_root_usable ROOT: true when nobody but the user and the superuser can
# rename or remove what ROOT holds: ROOT is one of theirs, and either sticky
# or closed to others' writing; otherwise says why on the error output.
spool_root_usable() {
  # The root is where its name leads: a link to it is the administrator's.
  info=$(LC_ALL=C stat -L -c '%u %g %a' -- "$1" 2>/dev/null) || info=""
  owner=${info%% *}
  group=${info#* }
  group=${group%% *}
  bits=${info##* }
  why=""
  if [ ! -e "$1" ]; then
    why="it is missing and could not be made"
  elif [ -z "$info" ] || [ ! -d "$1" ]; then
    why="it is not a folder that can be read"
  elif [ "$owner" != 0 ] && [ "$owner" != "$(id -u)" ]; then
    why="it belongs to another user ($(LC_ALL=C stat -L -c %U -- "$1"))"
  elif [ "$((0$bits & 01000))" != 0 ]; then
    return 0
  elif [ "$((0$bits & 02))" != 0 ]; then
    why="other users may write into it, and it has no sticky bit"
  elif [ "$((0$bits & 020))" != 0 ]; then
    # The group bits: the group's own, or the mask of an ACL's entries.
    if writers=$(group_writers "$1" "$group"); then
      [ -n "$writers" ] && why="${writers% } may write into it, and it has no sticky bit"
    else
      why="it has an ACL that could not be read (getfacl, of the acl package, reads it)"
    fi
  fi
  [ -z "$why" ] && return 0
  echo "The spool root $1 cannot be used: $why. Nothing was written into it." >&2
  echo "An administrator must mend it: it must be root's or yours, and closed to others' writing unless it is sticky (chmod +t, as /tmp)." >&2
  return 1
}

# group_writers FOLDER GROUP: names, on one line, who besides the user and the
# superuser may write into FOLDER through its group bits: its group GROUP, or
# the users and groups its ACL names; nothing when none. Fails when FOLDER has
# an ACL that cannot be read.
group_writers() {
  # ls marks a folder that has an ACL with a "+" after its mode.
  # shellcheck disable=SC2012
  if [ "$(LC_ALL=C ls -ldL -- "$1" | cut -c11)" != "+" ]; then
    group_alone "$2" || printf 'the members of its group %s ' "$(LC_ALL=C getent group "$2" | cut -d: -f1)"
    return 0
  fi
  acl=$(LC_ALL=C getfacl --access -cpnE -- "$1" 2>/dev/null) || return 1
  echo "$acl" | while IFS=: read -r kind who rights; do
    case "$rights" in *w*) ;; *) continue ;; esac
    case "$kind:$who" in
      user: | other: | mask:) ;;
      user:*) [ "$who" = "$(id -u)" ] || [ "$who" = 0 ] || printf 'the user %s ' "$who" ;;
      group:) group_alone "$2" || printf 'the members of the group %s ' "$2" ;;
      group:*) group_alone "$who" || printf 'the members of the group %s ' "$who" ;;
    esac
  done
}

# group_alone GROUP: true when the group surely holds the user alone
# (ARCHITECTURE.md, "The user alone"): the user's own group (his group in the
# account list, whatever group the shell runs in), every entry of its id
# named as the user and listing nobody but the user and root, and no other
# account having it as its own. Every entry of the id is read (a look-up by
# id gives the first alone, and another name of the same id may list other
# members); the same entry seen twice, from two sources of the group
# database, counts once. A member is the account of that name (as a look-up
# by name finds it first), whatever its name looks like.
group_alone() {
  [ "$1" = "$(LC_ALL=C getent passwd "$(id -u)" | cut -d: -f4)" ] || return 1
  entries=$({ LC_ALL=C getent group "$1"; LC_ALL=C getent group; } 2>/dev/null |
    awk -F: -v group="$1" '$3 == group { print $1 ":" $4 }' | LC_ALL=C sort -u)
  [ -n "$entries" ] || return 1
  [ -z "$(printf '%s\n' "$entries" | awk -F: -v me="$(id -un)" '$1 != me')" ] || return 1
  account_list=$(LC_ALL=C getent passwd)
  members=$(printf '%s\n' "$entries" | cut -d: -f2 | tr ',' '\n' | LC_ALL=C sort -u)
  while IFS= read -r member; do
    [ -n "$member" ] || continue
    case "$(printf '%s\n' "$account_list" | name=$member awk -F: '$1 == ENVIRON["name"] { print $3; exit }')" in
      "$(id -u)" | 0) ;;
      *) return 1 ;;
    esac
  done <<MEMBERS
$members
MEMBERS
  [ -z "$(printf '%s\n' "$account_list" | awk -F: -v group="$1" -v me="$(id -u)" '$4 == group && $3 != me && $3 != 0')" ]
}
