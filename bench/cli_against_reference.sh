#!/bin/bash
# The command line as operators run it, beside the least a converter must do: adif2tabulon-cli
# --wsjtx and the durable reference process (bench/reference_process.cpp) each run as a whole
# process on the same log, alternating, RUNS times each; prints the median time, the median
# processor time (user + system) and the largest peak memory of each, and the ratios.
#
#   bench/cli_against_reference.sh BUILD [CONTACTS | mixed | LOG] [RUNS]   # 1000000 and 9
#
# BUILD is a build folder holding adif2tabulon-cli and bench/reference_process. A number is the
# contacts of the benchmark's own generated log, every record the same seventeen fields in one
# order. "mixed" is a log shaped like operators' own (WSJT-X's order and general loggers'
# alphabetical one, one record in ten in an order of its own, optional fields coming and going):
# a million contacts, 322 MB, made by ../shared/bench/gen_adif.py (GEN_ADIF names another copy)
# with --records 1000000 --seed 1 --max-comment 99 (MIXED_CONTACTS changes the count). Anything
# else is a log file to convert as it is. With OTHER_CLI=path/to/adif2tabulon-cli, that converter
# (an earlier build, say) takes its turn in each round too, under the same load. With ADX_TWIN=1
# the log's records are also written as an ADX log, one field a line (reference_process adx),
# which the converter reads in each round too: its time against the ADI log's is x_adi.
set -euo pipefail

build=${1:?usage: cli_against_reference.sh BUILD [CONTACTS | mixed | LOG] [RUNS]}
input=${2:-1000000}
runs=${3:-9}
cli=$build/adif2tabulon-cli
reference=$build/bench/reference_process
for program in "$cli" "$reference" ${OTHER_CLI:+"$OTHER_CLI"}; do
  [[ -x $program ]] || { echo "not found: $program" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/adif2tabulon-against-reference.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/log.adi
if [[ $input =~ ^[0-9]+$ ]]; then
  label="$input generated contacts"
  "$reference" generate "$input" "$log"
elif [[ $input == mixed ]]; then
  label="${MIXED_CONTACTS:-1000000} mixed contacts"
  generator=${GEN_ADIF:-$(dirname "$0")/../../shared/bench/gen_adif.py}
  [[ -f $generator ]] || { echo "not found: $generator (set GEN_ADIF)" >&2; exit 1; }
  python3 "$generator" --records "${MIXED_CONTACTS:-1000000}" --seed 1 --max-comment 99 -o "$log"
else
  [[ -f $input ]] || { echo "not found: $input" >&2; exit 1; }
  label=$(basename "$input")
  log=$input
fi
sync "$log"
mkdir "$work/out" "$work/reference"
if [[ -n ${ADX_TWIN:-} ]]; then
  "$reference" adx "$log" "$work/twin.adx"
  sync "$work/twin.adx"
fi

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

convert() { measure "$1" --wsjtx --output-dir "$work/out" "${2:-$log}"; }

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
: >"$work/adx.runs"
for ((run = 1; run <= runs; run++)); do
  convert "$cli" >>"$work/cli.runs"
  measure "$reference" reference "$log" "$csv_share" "$wsjtx_share" "$work/reference" \
    >>"$work/reference.runs"
  if [[ -n ${OTHER_CLI:-} ]]; then convert "$OTHER_CLI" >>"$work/other.runs"; fi
  if [[ -n ${ADX_TWIN:-} ]]; then convert "$cli" "$work/twin.adx" >>"$work/adx.runs"; fi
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
printf '%s, %.1f MB log, CSV log %.1f MiB; median of %d alternating runs; load average at the end: %s\n' \
  "$label" "$(awk -v b="$input_bytes" 'BEGIN { print b / 1e6 }')" \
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
if [[ -n ${ADX_TWIN:-} ]]; then
  row "ADX twin" "$work/adx.runs"
  read -r cli_wall cli_cpu _ < <(summary "$work/cli.runs")
  read -r adx_wall adx_cpu _ < <(summary "$work/adx.runs")
  awk -v a="$adx_wall" -v b="$cli_wall" -v c="$adx_cpu" -v d="$cli_cpu" -v s="$(stat -c %s "$work/twin.adx")" \
    'BEGIN { printf "ADX twin (%.1f MB) against the ADI log: x_adi %.2f, x_adi_cpu %.2f\n", s / 1e6, a / b, (d > 0 ? c / d : 0) }'
fi
