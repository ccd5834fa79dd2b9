#!/bin/sh
# The run command's spool folder (tools/spool-folder.sh): a missing spool root
# is made shared, as a print back end's is, so that another user can reach
# and make a folder of their own in it; the user's own folder and its
# "working" folder are the user's alone, whatever the umask; a root that is
# there already is left as it is.
#
# The whole script runs three times: in the C locale, in French and in
# Spanish, as users run the run command (the tools the set-up calls speak the
# user's language). The two locales are made here, in a folder of the test's
# (LOCPATH), from the definitions of Debian's locales package.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${VORN_SPOOL_TEST_LOCALE:-}" ]; then
  locales=$(mktemp -d "${TMPDIR:-/tmp}/vornlocales.XXXXXX")
  trap 'rm -rf "$locales"' EXIT INT TERM
  status=0
  for locale in C.UTF-8 fr_FR.UTF-8 es_ES.UTF-8; do
    path=""
    if [ "$locale" != C.UTF-8 ]; then
      if ! localedef -i "${locale%.*}" -f UTF-8 "$locales/$locale" 2>"$locales/errors"; then
        echo "FAIL: the locale $locale could not be made (localedef, with the locales package): $(cat "$locales/errors")" >&2
        status=1
        continue
      fi
      path=$locales
    fi
    echo "=== $locale"
    # A user's own setting: LANG alone, nothing that would override it.
    (
      [ -z "$path" ] || export LOCPATH="$path"
      exec env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LC_CTYPE -u LC_TIME -u LC_NUMERIC -u LC_COLLATE \
        LANG="$locale" VORN_SPOOL_TEST_LOCALE="$locale" sh "$0"
    ) || status=1
  done
  exit "$status"
fi
. "$top/tools/spool-folder.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vornspool.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
chmod 755 "$scratch"
failures=0

# expect WHAT ACTUAL EXPECTED
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: $2, not $3" >&2
    failures=$((failures + 1))
  fi
}
mode() { stat -c %a "$1" 2>/dev/null || echo missing; }

me=$(id -un)
uid=$(id -u)
# The locale is the one asked for: the tools' words are its own.
case "$VORN_SPOOL_TEST_LOCALE" in
  fr_*) word="répertoire" ;;
  es_*) word="directorio" ;;
  *) word="directory" ;;
esac
expect "what stat calls a folder in $VORN_SPOOL_TEST_LOCALE" "$(stat -c %F /)" "$word"

# The run command's own set-up, run twice as two runs of it do: the first
# makes the folders, the second takes them.
root="$scratch/run/spool/vorn"
for run in first second; do
  sh -c 'set -e; . "$1"; make_spool_folder "$2"; [ "$spool_folder" = "$2/$(id -un)" ]' \
    run "$top/tools/spool-folder.sh" "$root"
  expect "the run command's set-up, $run run: the status" "$?" 0
  expect "the run command's set-up, $run run: the user's folder" "$(mode "$root/$me")" 700
  expect "the run command's set-up, $run run: its working folder" "$(mode "$root/$me/working")" 700
done

for mask in 000 022 077; do
  root="$scratch/$mask/spool/vorn"
  (umask "$mask" && make_spool_folder "$root")
  expect "umask $mask: the folder above the root" "$(mode "$scratch/$mask/spool")" 755
  expect "umask $mask: the root" "$(mode "$root")" 1777
  expect "umask $mask: the user's folder" "$(mode "$root/$me")" 700
  expect "umask $mask: its working folder" "$(mode "$root/$me/working")" 700
done

mkdir -m 755 "$scratch/kept"
make_spool_folder "$scratch/kept"
expect "a root that was there" "$(mode "$scratch/kept")" 755
expect "the user's folder in it" "$(mode "$scratch/kept/$me")" 700

# Another user after the superuser: the root the superuser's run made lets
# that user make and reach a folder of their own (the script is handed over
# whole, as the checkout may be closed to that user).
other=65534
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: only the superuser runs a step as another user"
elif ! setpriv --reuid="$other" --regid="$other" --clear-groups sh -c "cd '$scratch'" 2>/dev/null; then
  echo "SKIP: another user cannot reach $scratch: give TMPDIR a folder that others can pass through"
else
  root="$scratch/022/spool/vorn"
  setpriv --reuid="$other" --regid="$other" --clear-groups sh -c "$(cat "$top/tools/spool-folder.sh")
    umask 022 && make_spool_folder '$root' && : > \"\$spool_folder/working/reached\""
  name=$(getent passwd "$other" | cut -d: -f1)
  expect "the other user's folder" "$(stat -c '%u %a' "$root/$name" 2>/dev/null)" "$other 700"
  expect "what the other user wrote in it" "$(stat -c %u "$root/$name/working/reached" 2>/dev/null)" "$other"
fi

# A spool folder, or a "working" folder, that is a link or not the user's own
# folder is refused before anything is written or changed through it, with a
# message that names it and says who can remove it.
# refused WHAT ROOT FOLDER [ADVICE]: make_spool_folder ROOT fails and names
# FOLDER, then gives ADVICE (by default, that an administrator must remove it).
refused() {
  said=$( (make_spool_folder "$2") 2>&1 >/dev/null)
  expect "$1: the status" "$?" 1
  advice=${4:-An administrator must remove it}
  case "$said" in
    *"$3"*"$advice"*) ;;
    *) expect "$1: the message" "$said" "one that names $3 and says \"$advice\"" ;;
  esac
}
target="$scratch/target"
mkdir -m 755 "$target"
root="$scratch/mine/spool"
mkdir -p "$root"
ln -s "$target" "$root/$me"
refused "a link in place of the user's folder" "$root" "$root/$me"
expect "the folder it names" "$(mode "$target")" 755
rm "$root/$me"
mkdir -m 700 "$root/$me"
ln -s "$target" "$root/$me/working"
refused "a link in place of the working folder" "$root" "$root/$me/working"
expect "the folder it names" "$(mode "$target")" 755
expect "what the folder it names holds" "$(ls -A "$target")" ""

# The user's folder, left open by an earlier run, is exchanged for a link to
# another folder just as the set-up narrows it: the chmod reaches only the
# folder that was checked, and nothing is made through the link.
root="$scratch/swapped"
mkdir -m 755 "$root"
mkdir -m 755 "$root/$me"
(
  # shellcheck disable=SC2317 # called by make_spool_folder
  chmod() {
    if [ -d "$root/$me" ] && [ ! -L "$root/$me" ]; then
      mv "$root/$me" "$root/$me.moved" && ln -s "$target" "$root/$me"
    fi
    command chmod "$@"
  }
  refused "a link swapped in as the folder is narrowed" "$root" "$root/$me"
  exit "$failures"
)
failures=$?
expect "the folder it names" "$(mode "$target")" 755
expect "what the folder it names holds" "$(ls -A "$target")" ""
expect "the folder that was checked" "$(mode "$root/$me.moved")" 700

# A spool root that others may write into without the sticky bit lets them
# exchange the user's folder for one of theirs while it is set up; one of
# another user's is theirs to change. Such a root is refused, naming it,
# before anything is written into it.
root_advice="An administrator must mend it"
root="$scratch/open-root"
mkdir -m 755 "$root"
command chmod 777 "$root"
refused "a root open to all without the sticky bit" "$root" "$root" "$root_advice"
expect "what the root open to all holds" "$(ls -A "$root")" ""
root="$scratch/acl-root"
mkdir -m 755 "$root"
acl_user=$other
[ "$(id -u)" = "$other" ] && acl_user=$((other - 1))
if setfacl -m "u:$acl_user:rwx" "$root" 2>/dev/null; then
  refused "a root that an ACL lets another user write into" "$root" "$root" "$root_advice"
  expect "what the root with the ACL holds" "$(ls -A "$root")" ""
  # The same, sticky: others may add entries, not take the user's.
  command chmod 1775 "$root"
  (make_spool_folder "$root") 2>/dev/null
  expect "the sticky root with the ACL: the user's folder" "$(mode "$root/$me")" 700
else
  echo "SKIP: this file system takes no ACL"
fi
if [ "$(id -u)" = 0 ]; then
  root="$scratch/group-root"
  mkdir -m 755 "$root"
  chgrp 65534 "$root" && command chmod 775 "$root"
  refused "a root open to a group of others without the sticky bit" "$root" "$root" "$root_advice"
  expect "what the root open to a group holds" "$(ls -A "$root")" ""
  root="$scratch/their-root"
  mkdir -m 755 "$root"
  chown 65534 "$root"
  refused "another user's root" "$root" "$root" "$root_advice"
  expect "what the other user's root holds" "$(ls -A "$root")" ""
fi
# A root writable by the user's own group, where the user is its only
# member, is the user's.
if group_alone "$(id -g)"; then
  root="$scratch/own-group-root"
  mkdir -m 755 "$root"
  command chmod 775 "$root"
  (make_spool_folder "$root") 2>/dev/null
  expect "a root open to the user's own group: the user's folder" "$(mode "$root/$me")" 700
fi

# Another user makes the folder first, in a root open to all: open to them,
# or a link to a folder of the superuser's.
if [ "$(id -u)" = 0 ] && setpriv --reuid="$other" --regid="$other" --clear-groups sh -c "cd '$scratch'" 2>/dev/null; then
  as_other() { setpriv --reuid="$other" --regid="$other" --clear-groups sh -c "umask 000 && $1"; }
  for kind in open link working; do
    root="$scratch/theirs-$kind"
    mkdir -m 1777 "$root"
    case "$kind" in
      open) as_other "mkdir -m 777 '$root/$me'" ;;
      link) as_other "ln -s '$target' '$root/$me'" ;;
      # Open from an earlier run, long enough for the other user.
      working) mkdir -m 777 "$root/$me" && as_other "mkdir -m 777 '$root/$me/working'" ;;
    esac
    case "$kind" in
      working) refused "another user's working folder" "$root" "$root/$me/working"; holds=working ;;
      *) refused "another user's $kind folder" "$root" "$root/$me"; holds= ;;
    esac
    expect "$kind: what the folder holds" "$(ls -A "$root/$me/")" "$holds"
    expect "$kind: the folder it names" "$(mode "$target")" 755
  done
  expect "the other user's open folder" "$(stat -c '%u %a' "$scratch/theirs-open/$me")" "$other 777"
  expect "the other user's working folder" "$(stat -c '%u %a' "$scratch/theirs-working/$me/working")" "$other 777"
  expect "what it holds" "$(ls -A "$scratch/theirs-working/$me/working")" ""
fi

# A default ACL on the root applies to what is made in it, whatever the
# umask or the mode asked for. The user's folders must let no account it
# names in, not even between their making and their narrowing (another
# account that got in could plant a job there), and what is written into them
# afterwards (the job's files) must be the user's alone; a default ACL that
# names the user alone is kept. An earlier run's folder that such entries
# open is closed.
# let_in PATH: the entries of PATH's own ACL that let someone else than the
# user in, with their effective rights.
let_in() {
  LC_ALL=C getfacl -cpn -- "$1" 2>/dev/null | awk -F'\t' -v me="$uid" '
    $1 ~ /^default:/ { next }
    {
      split($1, e, ":"); rights = e[3]; at = index($0, "#effective:")
      if (at) rights = substr($0, at + 11, 3)
    }
    rights != "---" && ((e[1] == "user" && e[2] != "" && e[2] != me) || (e[1] == "group" && e[2] != "") || e[1] == "other") {
      printf "%s:%s:%s ", e[1], e[2], rights
    }'
}
# others_in PATH: the entries of PATH's ACL, its own and its default one,
# that name another user or a group, or give others rights.
others_in() {
  LC_ALL=C getfacl -cpnE -- "$1" 2>/dev/null | awk -F: -v me="$uid" '
    { k = $1 == "default" ? 2 : 1 }
    ($k == "user" && $(k + 1) != "" && $(k + 1) != me) || ($k == "group" && $(k + 1) != "") || ($k == "other" && $(k + 2) != "---") {
      printf "%s ", $0
    }'
}
acl_other=65534
[ "$uid" = "$acl_other" ] && acl_other=$((acl_other - 1))
for row in "another account" "the user alone" "an earlier run's open folder"; do
  root=$(printf '%s' "$scratch/default-acl-$row" | tr " '" "__")
  mkdir -m 1777 "$root"
  case "$row" in
    "another account") rules="u:$acl_other:rwx,g:$acl_other:rwx,o::rwx" ;;
    "the user alone") rules="u::rwx,u:$uid:rwx,g::---,o::---" ;;
    *) rules="u:$acl_other:rwx,o::rwx" ;;
  esac
  if ! setfacl -d -m "$rules" "$root" 2>/dev/null; then
    echo "SKIP: this file system takes no ACL"
    break
  fi
  case "$row" in
    "the user alone") setfacl -d --set "$rules" "$root" ;;
    "an earlier run"*)
      (umask 022 && command mkdir "$root/$me" "$root/$me/working")
      expect "$row: the folder is open before the set-up" "$(let_in "$root/$me")" "user:$acl_other:rwx other::rwx " ;;
  esac
  (
    # Each folder the set-up makes is looked at (and, by the superuser, tried
    # as the account the ACL names) the moment it is made.
    # shellcheck disable=SC2317 # called by make_spool_folder
    mkdir() {
      command mkdir "$@" || return
      eval "made=\${$#}"
      case "$made" in /*) ;; *) made="$PWD/$made" ;; esac
      case "$made" in "$root/$me" | "$root/$me/working") ;; *) return 0 ;; esac
      echo "$made: $(let_in "$made")" >>"$root.seen"
      if [ "$uid" = 0 ]; then
        # shellcheck disable=SC2016 # expanded by the other account's shell
        setpriv --reuid="$acl_other" --regid="$acl_other" --clear-groups sh -c ': > "$1/planted"' plant "$made" 2>/dev/null
      fi
      return 0
    }
    make_spool_folder "$root"
  )
  expect "$row: the status" "$?" 0
  expect "$row: the folders as they were made" "$(cat "$root.seen" 2>/dev/null)" "$(
    [ "$row" = "an earlier run's open folder" ] || printf '%s: \n%s: ' "$root/$me" "$root/$me/working")"
  expect "$row: the user's folder" "$(mode "$root/$me")|$(others_in "$root/$me")" "700|"
  expect "$row: its working folder" "$(mode "$root/$me/working")|$(others_in "$root/$me/working")" "700|"
  expect "$row: what the folders hold" "$(ls -A "$root/$me" "$root/$me/working")" "$(printf '%s\n' "$root/$me:" working "" "$root/$me/working:")"
  # The job's files, written as the run command writes them.
  (umask 022 && echo job >"$root/$me/job.ps")
  expect "$row: a job written into the folder" "$(others_in "$root/$me/job.ps")" ""
  if [ "$row" = "the user alone" ]; then
    for folder in "$root/$me" "$root/$me/working"; do
      case "$(LC_ALL=C getfacl -cpnE --default -- "$folder" 2>/dev/null)" in
        *"user:$uid:rwx"*) ;;
        *) expect "$row: the default ACL of $folder" "$(LC_ALL=C getfacl -cpnE --default -- "$folder" 2>&1)" "one that keeps user:$uid:rwx" ;;
      esac
    done
  fi
done

# The rule of what is the user's alone (a group, the entries of a default
# ACL), which the program shares: every row of its table of cases
# (useralone-cases.txt, read by the program's test too), run by the
# superuser or by an account whose own group is not root's, each with group
# and account files of its own (bound over the system's in a mount
# namespace). A root open to the row's group without the sticky bit is taken
# only when that group surely holds the user alone; a folder of the user's
# with the row's default ACL keeps of it only what the row says.

# default_grants PATH: the entries of PATH's default ACL that give anything
# to someone else than its owner, sorted, on one line; "-" for none.
default_grants() {
  grants=$(LC_ALL=C getfacl --default -cpnE -- "$1" 2>/dev/null | awk -F: '
    ($1 == "user" || $1 == "group") && $2 != "" { print; next }
    ($1 == "group" || $1 == "other") && $3 != "---" { print }' | LC_ALL=C sort | tr '\n' ' ')
  grants=${grants% }
  echo "${grants:--}"
}
account=4242
accounts="root:x:0:0:root:/root:/bin/sh
vornspool:x:$account:$account::/nonexistent:/bin/sh"
if [ "$uid" != 0 ]; then
  echo "SKIP: only the superuser binds group files in a mount namespace"
elif ! unshare --mount true 2>/dev/null; then
  echo "SKIP: no mount namespace here"
elif ! setpriv --reuid="$account" --regid="$account" --clear-groups sh -c "cd '$scratch'" 2>/dev/null; then
  echo "SKIP: another user cannot reach $scratch: give TMPDIR a folder that others can pass through"
else
  while IFS='|' read -r who groups others group verdict acl stays what; do
    case "$who" in '' | '#'*) continue ;; esac
    case "${who%% in *}" in root) id=0 ;; *) id=$account ;; esac
    case "$who" in *" in "*) in_group=${who##* in } ;; *) in_group=$id ;; esac
    row=$(mktemp -d "$scratch/group.XXXXXX")
    chmod 755 "$row"
    printf '%b' "$groups" >"$row/group"
    printf '%s\n%b' "$accounts" "$others" >"$row/passwd"
    chmod 644 "$row/group" "$row/passwd"
    mkdir -m 775 "$row/root"
    chgrp "$group" "$row/root"
    if [ "$id" = 0 ]; then as=""; else as="setpriv --reuid=$id --regid=$in_group --clear-groups"; fi
    # in_namespace COMMANDS: the script's functions, then COMMANDS, run as
    # the row's account with the row's files.
    in_namespace() {
      # shellcheck disable=SC2016,SC2086 # expanded by the namespace's shell; $as is words
      unshare --mount sh -c 'mount --bind "$1" /etc/group && mount --bind "$2" /etc/passwd && shift 2 && exec "$@"' \
        bind "$row/group" "$row/passwd" $as sh -c "$(cat "$top/tools/spool-folder.sh")
        $1" </dev/null
    }
    said=$(in_namespace "make_spool_folder '$row/root'" 2>&1)
    status=$?
    user=$(printf '%s\n%b' "$accounts" "$others" | awk -F: -v id="$id" '$3 == id { print $1; exit }')
    case "$verdict" in
      alone)
        expect "$what: the status" "$status ($said)" "0 ()"
        expect "$what: the user's folder" "$(stat -c '%u %a' "$row/root/$user" 2>/dev/null)" "$id 700" ;;
      *)
        expect "$what: the status" "$status" 1
        case "$said" in
          *"The spool root $row/root cannot be used: the members of its group"*"may write into it"*) ;;
          *) expect "$what: the message" "$said" "one that names the root and its group" ;;
        esac
        expect "$what: what the root holds" "$(ls -A "$row/root")" "" ;;
    esac
    [ -n "$acl" ] || continue
    mkdir -m 700 "$row/narrowed"
    chown "$id:$in_group" "$row/narrowed"
    if ! setfacl -m "$acl" "$row/narrowed" 2>/dev/null; then
      echo "SKIP: this file system takes no ACL"
      continue
    fi
    said=$(in_namespace "cd '$row/narrowed' && narrow_acl '$row/narrowed'" 2>&1)
    expect "$what: narrowing its default ACL" "$? ($said)" "0 ()"
    expect "$what: what stays of its default ACL" "$(default_grants "$row/narrowed")" "$stays"
  done <"$top/tests/tools/useralone-cases.txt"
fi

[ "$failures" -eq 0 ] && echo "PASS" && exit 0
exit 1
