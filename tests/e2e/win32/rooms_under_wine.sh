#!/usr/bin/env bash
# Runs startset-rooms.exe under Wine on the demo level and compares every
# byte it prints, its exit status and the pictures it writes with the native
# build's, and the pictures also with the golden ones.
#
# With STARTSET_EXE, the Windows startset.exe, it also runs the startset
# commands that startset-rooms.exe prints through cmd.exe, for level names
# that cmd.exe would otherwise take apart.
#
# It also shows the page with --open: Wine's shell hands a page to
# winebrowser, which passes it to the host's xdg-open, here a script first on
# PATH that records what it is given.
#
#   rooms_under_wine.sh WINE WINDOWS_EXE NATIVE_BINARY DEMO_LEVEL GOLDEN_FOLDER [STARTSET_EXE]
set -euo pipefail

wine=$1 exe=$2 native=$3 demo=$4 golden=$5 startset_exe=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo" "$work/demo.phd"
chmod a-w "$work/demo.phd"
before=$(sha256sum "$work/demo.phd")

failures=0
run_both() {
  local name=$1
  shift
  local native_status=0 wine_status=0
  (cd "$work" && "$native" "$@" >"native.$name.out") || native_status=$?
  (cd "$work" && "$wine" "$exe" "$@" >"wine.$name.out") || wine_status=$?
  if ((native_status != wine_status)); then
    echo "rooms under Wine, $name: status $wine_status, native $native_status" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/native.$name.out" "$work/wine.$name.out"; then
    echo "rooms under Wine, $name: output differs from the native build's:" >&2
    diff <(od -c "$work/native.$name.out") <(od -c "$work/wine.$name.out") | head -20 >&2
    failures=$((failures + 1))
  else
    echo "rooms under Wine, $name: status $wine_status, $(wc -c <"$work/wine.$name.out") bytes as native"
  fi
}

run_both list demo.phd
run_both map demo.phd 2
run_both check-good demo.phd 2 3 3
run_both check-bad demo.phd 2 1 1
run_both check-outside demo.phd 2 -4 99999
run_both json-list demo.phd --json
run_both json-map demo.phd 2 --json
run_both usage
run_both missing-level missing.phd
run_both plan-picture demo.phd --svg -
run_both room-picture demo.phd 2 --svg -
# An empty argument stays one: an empty picture name is the usage, never a
# picture named after the next word.
pictures() { ls -A "$work" | grep -v '\.out$' || true; }
listed=$(pictures)
run_both empty-picture-name demo.phd --svg "" 2
if [[ $(pictures) != "$listed" ]]; then
  echo "rooms under Wine: an empty argument left files: $(pictures | tr '\n' ' ')" >&2
  failures=$((failures + 1))
fi

# A pack: a folder listed by the Windows build as by the native one, its
# .phd and .tub files in any case and in the byte order of their names, not
# those in its folders; and a folder with no level. Given as "pack/", the
# names join as given; as "pack", with the system's own separator.
mkdir -p "$work/pack/inner" "$work/empty"
cp "$demo" "$work/pack/b level.phd"
cp "$demo" "$work/pack/A.PHD"
cp "$demo" "$work/pack/c.Tub"
cp "$demo" "$work/pack/inner/deeper.phd"
head -c 1000 "$demo" >"$work/pack/d cut.phd"
echo "not a level" >"$work/pack/notes.txt"
run_both pack --pack pack/ empty
run_both pack-json --pack pack/ empty --json
run_both pack-file --pack "pack/b level.phd"
status=0
out=$(cd "$work" && "$wine" "$exe" --pack pack | tr -d '\r') || status=$?
if [[ $status != 1 || $(grep -c '^pack\\' <<<"$out") != 4 ]]; then
  echo "rooms under Wine, --pack pack: status $status and: $out" >&2
  failures=$((failures + 1))
else
  echo "rooms under Wine, --pack pack: the folder's four levels as pack\\NAME"
fi
rm -rf "$work/pack" "$work/empty"

# A picture written to a file with a name beyond ASCII, compared with the golden one.
(cd "$work" && "$wine" "$exe" demo.phd 2 --svg "pièce 2.svg" >"$work/svg.out")
if ! cmp -s "$work/pièce 2.svg" "$golden/demo-room-2.svg"; then
  echo "rooms under Wine: pièce 2.svg differs from $golden/demo-room-2.svg" >&2
  failures=$((failures + 1))
fi
# The picture never goes over the level, under any name, nor to a device.
ln "$work/demo.phd" "$work/hard.svg"
for to in demo.phd hard.svg sub/../demo.phd NUL; do
  mkdir -p "$work/sub"
  status=0
  out=$(cd "$work" && "$wine" "$exe" demo.phd 2 --svg "$to" | tr -d '\r') || status=$?
  case $to in
    NUL) expected="The picture cannot be written to NUL: it is a folder, a device, a pipe or a socket, not a file. Nothing written." ;;
    *) expected="The picture would be written over the level $to: nothing written." ;;
  esac
  if [[ $status != 1 || $out != "$expected" ]]; then
    echo "rooms under Wine: --svg $to gave status $status and: $out" >&2
    failures=$((failures + 1))
  fi
done
rm "$work/hard.svg"

# Each "Nearest good tile" command, pasted into cmd.exe (as a batch file, as
# a user's script would hold it), runs startset.exe on the very level. Names
# stay within ASCII here: a batch file is read in the OEM code page.
if [[ -n $startset_exe ]]; then
  for name in 'my level&calc.phd' 'a^b(c)=d,e.phd' "it's;here.phd" '100%.phd' 'wow!.phd'; do
    dir=$(mktemp -d "$work/cmd.XXXXXX")
    cp "$demo" "$dir/$name"
    cp "$startset_exe" "$dir/startset.exe"
    line=$(cd "$dir" && "$wine" "$exe" "$name" 2 2 7 | tr -d '\r' | sed -n 's/^Nearest good tile: //p' || true)
    if [[ $name == *[%!]* ]]; then
      if [[ $line != "startset LEVEL 2 3 6 (the level's name cannot be written safely for cmd.exe"* ]]; then
        echo "rooms under Wine: $name printed the command: $line" >&2
        failures=$((failures + 1))
      fi
      continue
    fi
    printf '@%s\r\n' "$line" >"$dir/run.bat"
    listed=$(ls -A "$dir")
    out=$(cd "$dir" && "$wine" cmd /c run.bat </dev/null | tr -d '\r' | tail -n 1 || true)
    if [[ $out != "Done." ]] || cmp -s "$demo" "$dir/$name" || [[ $(ls -A "$dir") != "$listed" ]]; then
      echo "rooms under Wine: cmd.exe ran '$line' with: $out" >&2
      failures=$((failures + 1))
    else
      echo "rooms under Wine: cmd.exe ran $line"
    fi
  done
fi

# --open: the page goes to the user's temporary folder, never beside the
# level, and through the shell's program for pages to the browser.
opener=$(mktemp -d)
trap 'rm -rf "$work" "$opener"' EXIT
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$opener" >"$opener/xdg-open"
chmod +x "$opener/xdg-open"
listed=$(pictures)
status=0
out=$(cd "$work" && PATH=$opener:$PATH "$wine" "$exe" demo.phd --open </dev/null) || status=$?
# The shell starts the browser on its own: its record may come a little later.
for _ in $(seq 50); do [[ -s $opener/opened ]] && break; sleep 0.2; done
page=$(sed -n 's|^file://||p' "$opener/opened" 2>/dev/null | head -n 1)
if [[ $status != 0 || $out != "$(cat "$work/native.list.out")" ]]; then
  echo "rooms under Wine, --open: status $status and: $out" >&2
  failures=$((failures + 1))
elif [[ $page != */startset-rooms-*/demo.phd.html ]] || ! head -c 15 "$page" | grep -q '<!DOCTYPE html>'; then
  echo "rooms under Wine, --open: the browser got '$(cat "$opener/opened" 2>/dev/null)'" >&2
  failures=$((failures + 1))
elif [[ $(pictures) != "$listed" ]]; then
  echo "rooms under Wine, --open: written beside the level: $(pictures | tr '\n' ' ')" >&2
  failures=$((failures + 1))
else
  echo "rooms under Wine, --open: the browser got $page"
  rm -rf "$(dirname "$page")"
fi

if [[ $(sha256sum "$work/demo.phd") != "$before" ]]; then
  echo "rooms under Wine: the level changed" >&2
  failures=$((failures + 1))
fi
((failures == 0)) || { echo "rooms under Wine: $failures failures" >&2; exit 1; }
echo "rooms under Wine: all cases as native"
