#!/usr/bin/env bash
# Checks that each layer of the product includes only the layers below it:
#
#   platform/  the operating system        includes none of the others
#   level/     the level and its file      platform/ only
#   cli/       what both programs share    level/ and platform/
#   tool/      startset                    anything but rooms/
#   rooms/     startset-rooms              anything but tool/
#
# A folder that does not exist is passed over. Tests beside the code
# (*_test.cc) are left out: they are linked into the test programs, not into
# the layer, and may check it through the texts of a higher one. Prints every
# include that breaks a rule as file:line and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A forbidden=(
  [platform]='level|cli|tool|rooms'
  [level]='cli|tool|rooms'
  [cli]='tool|rooms'
  [tool]='rooms'
  [rooms]='tool'
)

status=0
checked=0
for layer in platform level cli tool rooms; do
  [[ -d $layer ]] || continue
  # Tracked files and new ones not yet added, that still exist.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "$layer/" |
    grep -E '\.(cc|h|c)$' | grep -v '_test\.cc$' | sort -u)
  existing=()
  for file in "${files[@]}"; do
    [[ -f $file ]] && existing+=("$file")
  done
  ((${#existing[@]})) || continue
  checked=$((checked + ${#existing[@]}))
  # Quoted or angled, with or without ../ in front.
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*(${forbidden[$layer]})/"
  while IFS= read -r hit; do
    [[ -n $hit ]] || continue
    location=$(cut -d: -f1-2 <<<"$hit")
    header=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"${hit#*:*:}")
    echo "check-includes: $location: includes $header; $layer/ may not include" \
      "$(sed 's/|/\/, /g; s/$/\//' <<<"${forbidden[$layer]}")"
    status=1
  done < <(grep -nE "$pattern" "${existing[@]}" /dev/null || true)
done

if ((status)); then
  echo "check-includes: each layer may include only those below it (platform, level, cli, then tool or rooms)"
else
  echo "check-includes: $checked files of platform/ level/ cli/ tool/ rooms/ keep their layers"
fi
exit $status
