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
#
# Inside rooms/ the four views stand side by side: text (text_report), JSON
# (json_report), picture (svg) and page (html_page, page_data and the page's
# assets) each read the survey, the words and the paint table, never another
# view. With --graph the script also prints which rooms/ file includes which.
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

# The view a rooms/ file belongs to, or nothing for the floor they stand on.
view_of() {
  case $(basename "$1") in
    text_report.*) echo text ;;
    json_report.*) echo json ;;
    svg.*) echo svg ;;
    html_page.* | html_page_assets.* | page_data.* | pack_page.* | pack_page_assets.*) echo page ;;
  esac
}

if [[ -d rooms ]]; then
  mapfile -t room_files < <(git ls-files --cached --others --exclude-standard -- rooms/ |
    grep -E '\.(cc|h)$' | grep -v '_test\.cc$' | sort -u)
  for file in "${room_files[@]}"; do
    [[ -f $file ]] || continue
    own=$(view_of "$file")
    while IFS=: read -r line header; do
      [[ -n $header ]] || continue
      other=$(view_of "$header")
      if [[ -n $own && -n $other && $own != "$other" ]]; then
        echo "check-includes: $file:$line: includes $header; the $own view may not include" \
          "the $other view"
        status=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"rooms/' "$file" |
      sed -E 's/^([0-9]+):.*"(rooms\/[^"]*)".*/\1:\2/')
  done
fi

if [[ ${1:-} == --graph && -d rooms ]]; then
  echo "rooms/ includes (run on top; the four views side by side; base below them):"
  for file in "${room_files[@]}"; do
    [[ -f $file ]] || continue
    own=$(view_of "$file")
    case $(basename "$file") in
      run_rooms.* | main.* | request.*) own=${own:-run} ;;
    esac
    headers=$({ grep -oE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"rooms/[^"]*"' "$file" ||
      true; } | sed -E 's/.*"rooms\/([^"]*)".*/\1/' |
      { grep -v "^$(basename "${file%.*}").h$" || true; } | tr '\n' ' ')
    printf '  %-6s %-22s -> %s\n' "${own:-base}" "${file#rooms/}" "${headers:--}"
  done
fi

if ((status)); then
  echo "check-includes: each layer may include only those below it (platform, level, cli, then tool or rooms)"
else
  echo "check-includes: $checked files of platform/ level/ cli/ tool/ rooms/ keep their layers"
fi
exit $status
