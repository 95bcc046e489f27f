#!/usr/bin/env bash
# Every benchmark, and a table of klim's figures beside its peers' and its targets. Builds the
# benchmarks and the programs they run into build-bench/ (or $KLIM_BUILD_DIR) first. Fails, and
# says which, when any benchmark could not measure what it was to measure.
# Usage: bench/all.sh [benchmark options...]     e.g. --benchmark_filter=Peers
#        KLIM_BATCH_COUNT=N sets the batch size (2000; 0 leaves the batch out)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KLIM_BUILD_DIR:-build-bench}
jobs=$(($(nproc) < 4 ? $(nproc) : 4))
tools/install-deps.sh --test  # the peers (ansilove, libvterm), Xvfb and xdotool, the benchmark library
cmake -S . -B "$build_dir" -DKLIM_TESTS=OFF -DKLIM_BENCH=ON > /dev/null
cmake --build "$build_dir" -j "$jobs" --target klim_bench > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/klim_bench" --benchmark_out="$work/report.json" --benchmark_out_format=json "$@" \
    > "$work/bench.txt"
count=${KLIM_BATCH_COUNT:-2000}
batch_status=0
if ((count > 0)); then
    bash bench/batch.sh "$build_dir/klim" "$count" > "$work/batch.txt" || batch_status=$?
fi
python3 - "$work/report.json" "$work/batch.txt" "$batch_status" << 'EOF_PY'
import json, os, re, sys

report, batch_path, batch_status = sys.argv[1], sys.argv[2], int(sys.argv[3])
runs, errors = {}, []
for run in json.load(open(report))["benchmarks"]:
    if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
        continue
    name = run.get("run_name", run["name"])
    if run.get("error_occurred"):
        errors.append(f"{name}: {run.get('error_message', 'error')}")
        continue
    runs[name] = run

def find(prefix):
    return next((run for name, run in runs.items() if name.startswith(prefix)), None)

def value(prefix, counter):
    run = find(prefix)
    if run is None:
        return None
    if counter == "MB/s":
        return run.get("bytes_per_second", 0) / 1e6
    if counter == "ms":
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[run.get("time_unit", "ns")]
        return run["real_time"] * scale
    return run.get(counter)

rows = []  # what, klim, peer, ratio, target, verdict

def ratio_row(what, mine, peer, unit, better, aim):
    """better: 'higher' when klim's figure over the peer's should be at least aim (None: no
    target, the figure is shown)."""
    if mine is None or peer is None or peer == 0:
        rows.append((what, "-", "-", "-", "", "not measured"))
        return
    ratio = mine / peer
    met = ratio >= aim if better == "higher" else ratio <= aim if aim is not None else None
    sign = ">=" if better == "higher" else "<="
    rows.append((what, f"{mine:.4g} {unit}", f"{peer:.4g} {unit}", f"{ratio:.3g} x",
                 f"{sign} {aim} x" if aim is not None else "",
                 "" if met is None else "met" if met else "NOT met"))

def figure_row(what, mine, unit, better, aim):
    if mine is None:
        rows.append((what, "-", "", "", "", "not measured"))
        return
    met = mine >= aim if better == "higher" else mine <= aim
    sign = ">=" if better == "higher" else "<="
    rows.append((what, f"{mine:.4g} {unit}", "", "", f"{sign} {aim:g} {unit}",
                 "met" if met else "NOT met"))

decode = value("BM_Peers_KlimDecodeAnsi", "MB/s")
ratio_row("decode 20 MB in process vs libvterm", decode, value("BM_Peers_Libvterm", "MB/s"),
          "MB/s", "higher", 10)
ratio_row("decode 20 MB in process vs libansilove's loader (it draws a PNG too)", decode,
          value("BM_Peers_LibansiloveInProcess", "MB/s"), "MB/s", "higher", 2)
figure_row("decode 20 MB in process", decode, "MB/s", "higher", 1500)
ratio_row("one page to PNG, whole process, vs ansilove", value("BM_Peers_KlimPngProcess", "ms"),
          value("BM_Peers_AnsilovePngProcess", "ms"), "ms", "lower", 0.3)
for prefix, what, aim in (("BM_OnePageConversionToANewFile", "one page to a new .BIN", 1.4),
                          ("BM_OnePageConversionOverAnOldFile", "one page over an old .BIN (fsync)", None)):
    ratio_row(what + " vs /bin/true", value(prefix, "klim_ms"), value(prefix, "true_ms"), "ms",
              "lower", aim)
for args, what in (("art:1/rows:25", "80 x 25"), ("art:1/rows:27", "100 x 27, status line"),
                   ("art:0/rows:25", "every cell differs, 80 x 25")):
    ratio_row(f"window moved a row, {what}: bytes vs a row's",
              value(f"BM_MoveWindowByARow/{args}", "bytes_per_move"),
              value(f"BM_MoveWindowByARow/{args}", "row_bytes"), "B", "lower", 2)
figure_row("load 5000 rows of ANSI", value("BM_LoadAnsi5000Rows", "MB/s"), "MB/s", "higher", 600)
figure_row("load 5000 rows native", value("BM_LoadNative5000Rows", "MB/s"), "MB/s", "higher", 600)
figure_row("terminal, prompt open: wakeups", value("BM_IdleEditor/prompt:1", "wakeups_per_second"),
           "/s", "lower", 0)
figure_row("window, prompt open (its cursor flashes 8.75 /s): wakeups",
           value("BM_IdleWindow/prompt:1", "wakeups_per_second"), "/s", "lower", 2 * 70 / 8)
figure_row("window, editing (the cell cursor changes every frame): wakeups",
           value("BM_IdleWindow/prompt:0", "wakeups_per_second"), "/s", "lower", 2 * 30)

undo_pair = value("BM_UndoRedoInATallDocument", "ms")
figure_row("undo or redo of one step, 5000 rows", undo_pair / 2 if undo_pair else None, "ms",
           "lower", 1)
figure_row("history of 10,000 typed characters", value("BM_MemoryOfTenThousandTypedCharacters",
           "history_MiB"), "MiB", "lower", 8)
ratio_row("keystroke with the history vs without", value("BM_KeystrokeWithHistoryOverWithout",
          "on_ns"), value("BM_KeystrokeWithHistoryOverWithout", "off_ns"), "ns", "lower", 1.1)
figure_row("read a collection of 100 fonts", value("BM_ReadHundredFontCollection", "ms"), "ms",
           "lower", 5)
# A typed letter is drawn within the frame the key arrives in (30 frames a second).
figure_row("type a letter of a 12-row colour font", value("BM_TypeLetterTwelveRowColourFont",
           "ms"), "ms", "lower", 1000 / 30)
ratio_row("type a letter, 12-row colour font vs a shipped font set",
          value("BM_TypeLetterTwelveRowColourFont", "ms"), value("BM_TypeLetterShippedFontSet",
          "ms"), "ms", "lower", None)

batch = open(batch_path).read() if os.path.exists(batch_path) else ""
times = dict(re.findall(r"^(.*?)\s+([0-9.]+) s$", batch, re.M))
def batch_time(start):
    return next((float(t) for name, t in times.items() if name.startswith(start)), None)
if batch:
    ratio_row("batch to PNG, all rows, vs ansilove by xargs -P",
              batch_time("klim --tall --to PNG"), batch_time("ansilove by xargs -P") , "s",
              "lower", 0.1)
    pages = [float(t) for name, t in times.items() if "pages" in name]
    ratio_row("batch to PNG, first pages, vs ansilove by xargs -P",
              batch_time("klim --to PNG"), pages[0] if pages else None, "s", "lower", 0.1)
if batch_status != 0:
    errors.append("bench/batch.sh failed")

load, cores = os.getloadavg()[0], os.cpu_count() or 1
print(f"load average {load:.1f} on {cores} cores" +
      ("  (a busy machine: the whole-process ratios to /bin/true shrink towards 1)"
       if load > cores / 2 else ""))
widths = [max(len(str(row[i])) for row in rows + [("what", "klim", "peer", "ratio", "target", "")])
          for i in range(6)]
print(f"{'':{widths[0]}}  {'klim':>{widths[1]}}  {'peer':>{widths[2]}}  {'ratio':>{widths[3]}}  "
      f"{'target':<{widths[4]}}")
for row in rows:
    print(f"{row[0]:<{widths[0]}}  {row[1]:>{widths[1]}}  {row[2]:>{widths[2]}}  "
          f"{row[3]:>{widths[3]}}  {row[4]:<{widths[4]}}  {row[5]}")
print()
print("every benchmark (real time):")
for name, run in runs.items():
    extra = ""
    if "bytes_per_second" in run:
        extra = f"  {run['bytes_per_second'] / 1e6:.1f} MB/s"
    print(f"  {name:<70} {value(name, 'ms'):10.3f} ms{extra}")
if batch:
    print()
    print(batch.rstrip())
for error in errors:
    print(f"FAILED: {error}", file=sys.stderr)
sys.exit(1 if errors else 0)
EOF_PY
