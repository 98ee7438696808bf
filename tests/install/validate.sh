#!/usr/bin/env bash
# The installed desktop entry and AppStream file pass the freedesktop and AppStream validators
# without a single remark, and the AppStream file is tied to the installed desktop entry.
source "$(dirname "$0")/common.sh"

root=$scratch/root
install_into "$root"
desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml

if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi

# Without a network the validator cannot check addresses; errors, warnings and infos all count.
check_appstream() {
  local out
  if ! out=$(appstreamcli validate --no-net "$@" 2>&1) || grep -Eq '^ *[EWI]: ' <<<"$out"; then
    fail "appstreamcli validate $*: $out"
  fi
}
check_appstream "$metainfo"
# Checks the files against each other too: the launchable names a desktop entry that is installed.
if ! out=$(appstreamcli validate-tree --no-net "$root/usr" 2>&1) || grep -Eq '^ *[EWI]: ' <<<"$out"; then
  fail "appstreamcli validate-tree: $out"
fi

# The validators accept any main category; the menus file a board game only by these two.
categories=";$(desktop_value "$desktop" Categories)"
for category in Game BoardGame; do
  case "$categories" in
    *";$category;"*) ;;
    *) fail "Categories lacks $category: $categories" ;;
  esac
done

grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "metainfo does not launch $app_id.desktop"
echo "desktop entry and AppStream file are valid"
