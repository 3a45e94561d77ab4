#!/usr/bin/env bash
# Converts every ADI and ADX log in each FOLDER with the command line CLI, once plain and once with
# --wsjtx, and keeps under OUTPUT/FOLDER'S NAME/LOG.MODE/ the logs it wrote (logs/), its exit
# status and what it said (stdout, stderr; the output folder's path in them stands as OUTPUT),
# so two machines' conversions can be compared with diff -r.
# Usage: convert_every_log.sh CLI OUTPUT FOLDER...
set -uo pipefail

cli=$1
output=$2
shift 2
mkdir -p "$output"
output=$(cd "$output" && pwd)

for folder in "$@"; do
  for log in "$folder"/*.adi "$folder"/*.adx; do
    [ -e "$log" ] || continue
    for mode in plain wsjtx; do
      place="$output/$(basename "$folder")/$(basename "$log").$mode"
      mkdir -p "$place/logs"
      options=(--output-dir "$place/logs")
      [ "$mode" = wsjtx ] && options+=(--wsjtx)
      # The log is named from its own folder, as an operator names it, so its messages name it
      # alike on both machines.
      (cd "$folder" && "$cli" "${options[@]}" "$(basename "$log")" >"$place/stdout" \
        2>"$place/stderr")
      echo $? >"$place/exit"
      sed -i "s|$place/logs|OUTPUT|g" "$place/stdout" "$place/stderr"
    done
  done
done
