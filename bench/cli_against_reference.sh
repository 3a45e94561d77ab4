#!/bin/bash
# The command line as operators run it, beside the least a converter must do: adif2tabulon-cli
# --wsjtx and the durable reference process (bench/reference_process.cpp) each run as a whole
# process on the same generated log, alternating, RUNS times each; prints the median time, the
# median processor time (user + system) and the largest peak memory of each, and the ratios.
#
#   bench/cli_against_reference.sh BUILD [CONTACTS] [RUNS]     # 1000000 and 9 by default
#
# BUILD is a build folder holding adif2tabulon-cli and bench/reference_process. With
# OTHER_CLI=path/to/adif2tabulon-cli, that converter (an earlier build, say) takes its turn in
# each round too, under the same load.
set -euo pipefail

build=${1:?usage: cli_against_reference.sh BUILD [CONTACTS] [RUNS]}
contacts=${2:-1000000}
runs=${3:-9}
cli=$build/adif2tabulon-cli
reference=$build/bench/reference_process
for program in "$cli" "$reference" ${OTHER_CLI:+"$OTHER_CLI"}; do
  [[ -x $program ]] || { echo "not found: $program" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/adif2tabulon-against-reference.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/log.adi
"$reference" generate "$contacts" "$log"
sync "$log"
mkdir "$work/out" "$work/reference"

# One run: "wall cpu peak_MiB" of the command, whose own output is dropped. The time is taken
# here to the microsecond; the processor time comes from the system in hundredths.
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>&1 ||
    { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) '{ printf "%.4f %.2f %.1f\n", ns / 1e9, $1 + $2, $3 / 1024 }' \
    "$work/time"
}

convert() { measure "$1" --wsjtx --output-dir "$work/out" "$log"; }

# The reference writes as many bytes as the converter's two logs.
convert "$cli" >/dev/null
input_bytes=$(stat -c %s "$log")
csv_bytes=$(stat -c %s "$work/out/Tabulon_local_log "*.csv)
wsjtx_bytes=$(stat -c %s "$work/out/"*" WSJTX.LOG")
csv_share=$(awk -v a="$csv_bytes" -v b="$input_bytes" 'BEGIN { print a / b }')
wsjtx_share=$(awk -v a="$wsjtx_bytes" -v b="$input_bytes" 'BEGIN { print a / b }')

: >"$work/cli.runs"
: >"$work/reference.runs"
: >"$work/other.runs"
for ((run = 1; run <= runs; run++)); do
  convert "$cli" >>"$work/cli.runs"
  measure "$reference" reference "$log" "$csv_share" "$wsjtx_share" "$work/reference" \
    >>"$work/reference.runs"
  if [[ -n ${OTHER_CLI:-} ]]; then convert "$OTHER_CLI" >>"$work/other.runs"; fi
done

# "median_wall median_cpu largest_peak" of a file of runs.
summary() {
  local wall cpu peak
  wall=$(cut -d' ' -f1 "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  cpu=$(cut -d' ' -f2 "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  peak=$(cut -d' ' -f3 "$1" | sort -g | tail -1)
  echo "$wall $cpu $peak"
}

read -r ref_wall ref_cpu ref_peak < <(summary "$work/reference.runs")
printf '%s contacts, %.1f MB log, CSV log %.1f MiB; median of %d alternating runs; load average at the end: %s\n' \
  "$contacts" "$(awk -v b="$input_bytes" 'BEGIN { print b / 1e6 }')" \
  "$(awk -v b="$csv_bytes" 'BEGIN { print b / 1048576 }')" "$runs" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %8s %8s %10s %9s %9s\n' program wall_s cpu_s peak_MiB x_ref x_ref_cpu
row() {
  read -r wall cpu peak < <(summary "$2")
  printf '%-22s %8s %8s %10s %9.2f %9.2f\n' "$1" "$wall" "$cpu" "$peak" \
    "$(awk -v a="$wall" -v b="$ref_wall" 'BEGIN { print (b > 0 ? a / b : 0) }')" \
    "$(awk -v a="$cpu" -v b="$ref_cpu" 'BEGIN { print (b > 0 ? a / b : 0) }')"
}
row reference "$work/reference.runs"
row adif2tabulon-cli "$work/cli.runs"
if [[ -n ${OTHER_CLI:-} ]]; then row "other (OTHER_CLI)" "$work/other.runs"; fi
