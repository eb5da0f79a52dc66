#!/usr/bin/env bash
# The source folders are floors: each includes only the floors below it.
#   image                      the ground: nothing of the project above it
#   files, link                image (and not each other)
#   production                 link, files, image
#   app, cli                   production and below (and not each other)
#   tools (the simulator)      link and image
# Fails, naming every include that reaches upward or sideways.
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

declare -A allowed=(
  [image]="image"
  [files]="files image"
  [link]="link image"
  [production]="production link files image"
  [app]="app production link files image"
  [cli]="cli production link files image"
)

bad=0
check_file() {
  local file=$1 floor=$2 rel dir target folder
  dir=$(dirname "$file")
  while IFS= read -r rel; do
    # Resolve as the compiler does: beside the file first, then from src/.
    if [ -e "$dir/$rel" ]; then
      target=$(realpath -m "$dir/$rel")
    elif [ -e "$root/src/$rel" ]; then
      target=$(realpath -m "$root/src/$rel")
    else
      continue  # generated (moc, ui) or not ours
    fi
    case $target in
      "$root/$floor"/*) continue ;;
      "$root"/src/*) folder=${target#"$root"/src/}; folder=${folder%%/*} ;;
      *) echo "$file: includes $rel, outside src/"; bad=1; continue ;;
    esac
    if [[ " ${allowed[$floor]} " != *" $folder "* ]]; then
      echo "${file#"$root"/}: $floor includes $rel ($folder)"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

for floor in "${!allowed[@]}"; do
  [ -d "$root/src/$floor" ] || continue
  while IFS= read -r -d '' f; do
    check_file "$f" "$floor"
  done < <(find "$root/src/$floor" \( -name '*.h' -o -name '*.cpp' \) -print0)
done
# The simulator stands beside the programs, on the link and the image only.
allowed[tools]="image link"
while IFS= read -r -d '' f; do
  check_file "$f" tools
done < <(find "$root/tools" \( -name '*.h' -o -name '*.cpp' \) -print0)

if [ $bad -ne 0 ]; then
  echo "floors: includes above reach upward or sideways" >&2
  exit 1
fi
echo "floors: every include stays on its floor or below"
