#!/usr/bin/env python3
"""Reads Google Benchmark's JSON output and prints the performance table:
each figure beside its reference from the same run, and their ratio.

    bench/table.py RESULTS.json
"""
import json
import re
import sys

# Each row: what is measured, the figure, its reference, the goal.
# A figure is (benchmark name, what): "time" is the real time per
# iteration, anything else a counter of that benchmark. Several names may
# be given for one figure, the first one present counts.
ROWS = [
    ("next question 9,000 records away",
     (["BM_NextQuestion9000RecordsAway"], "time"),
     "one sequential read of the bank",
     (["BM_NextQuestion9000RecordsAway_Reference_SequentialReadOfBank", "BM_SequentialReadOfTheBank"], "time"),
     "<= 1.5x"),
    ('"?" walk over 10,000 questions',
     (["BM_AllRecordsWalk"], "time"),
     "print-all, the printing alone", (["BM_PrintAll10000ToNullPrinter"], "time"), "<= 1.5x"),
    ("print-all of 10,000 through the scan",
     (["BM_PrintAll10000ThroughTheScan"], "time"),
     "print-all, the printing alone", (["BM_PrintAll10000ToNullPrinter"], "time"), "<= 1.5x"),
    ("a store into 9,998 questions",
     (["BM_StoreNewQuestion"], "time"),
     "read + one record write + sync",
     (["BM_StoreNewQuestion_Reference_ReadBankWriteRecordSync"], "time"), "<= 1.2x"),
    ("deleting record 1 of 9,999 (the whole file moves)",
     (["BM_DeleteRecord1Of9999"], "time"),
     "one sequential read and write of the file, synced",
     (["BM_DeleteRecord1Of9999_Reference_ReadAndWriteTheFile"], "time"), ""),
    ("bytes for full screen images, each over the one before",
     (["BM_EveryImageOverThePrevious"], "bytes"),
     "the changed cells", (["BM_EveryImageOverThePrevious"], "changed_cell_bytes"), "<= 1.15x"),
    ("idle wake-ups/s at the main menu",
     (["BM_IdleAtTheMainMenu"], "wakeups_per_s"),
     "an idle cat on the same terminal", (["BM_IdleAtTheMainMenu"], "reference_per_s"), "0"),
    ("idle wake-ups/s at the test set-up",
     (["BM_IdleAtTheTestSetUp"], "wakeups_per_s"),
     "an idle cat on the same terminal", (["BM_IdleAtTheTestSetUp"], "reference_per_s"), "0"),
    ("idle wake-ups/s at the intro, soft blink",
     (["BM_IdleAtTheIntroSoftBlink"], "wakeups_per_s"),
     "an idle cat on the same terminal", (["BM_IdleAtTheIntroSoftBlink"], "reference_per_s"), "2"),
    ("print-all of 10,000 to a null destination",
     (["BM_PrintAll10000ToNullPrinter"], "time"),
     "the same bytes to /dev/null, one write a line", (["BM_WriteThePrintedBytes/0/1"], "time"), ""),
    ("print-all of 10,000 to a null destination",
     (["BM_PrintAll10000ToNullPrinter"], "time"),
     "the same bytes to /dev/null in one write", (["BM_WriteThePrintedBytes/0/0"], "time"), ""),
    ("print-all of 10,000 to a file",
     (["BM_PrintAll10000ToFile"], "time"),
     "the same bytes to a file, one write a line", (["BM_WriteThePrintedBytes/1/1"], "time"), ""),
    ("print-all of 10,000 to a file",
     (["BM_PrintAll10000ToFile"], "time"),
     "the same bytes to a file in one write", (["BM_WriteThePrintedBytes/1/0"], "time"), ""),
    ("26 versions of a 40-question test with keys, to PDF",
     (["BM_VersionsWithKeysToPdf/versions:26"], "time"),
     "one version", (["BM_VersionsWithKeysToPdf/versions:1"], "time"), "<= 26x"),
    ("start-up to the first intro picture",
     (["BM_StartUpToFirstIntroPicture"], "time"),
     "starting a trivial program", (["BM_StartUpOfATrivialProgram"], "time"), ""),
    ("start-up to the first intro picture",
     (["BM_StartUpToFirstIntroPicture"], "time"),
     "less starting on the same kind of terminal", (["BM_StartUpOfLess"], "time"), "<= 1.2x"),
    ("grading 1,000 pupils x 100 questions (scores, items)",
     (["BM_Grade1000Pupils100Questions"], "time"),
     "libcsv reading the responses alone", (["BM_ReadResponsesCsvAlone"], "time"), "well under 1 s"),
    ("the grade report of 1,000 x 100 as PDF",
     (["BM_GradeReportPdf1000Pupils100Questions"], "time"),
     "the grading", (["BM_Grade1000Pupils100Questions"], "time"), ""),
    ("testbank --version",
     (["BM_VersionCommand"], "time"),
     "starting a trivial program", (["BM_TrivialCommand"], "time"), "<= 3 ms"),
    ("testbank list on a bank of 40",
     (["BM_ListCommandSmallBank"], "time"),
     "starting a trivial program", (["BM_TrivialCommand"], "time"), "<= 3 ms"),
    ("40 questions + answer sheets to PDF, whole command",
     (["BM_PdfCommand40Questions"], "time"),
     "one pdflatex run of the same questions", (["BM_Pdflatex40Questions"], "time"), "<= 0.02x"),
    ("9,999 questions + answer sheets to PDF, whole command",
     (["BM_PdfCommand9999Questions"], "time"),
     "texttopdf of the same printed text", (["BM_TextToPdf9999Questions"], "time"), "<= 0.5x"),
    ("the PDF file of 9,999 questions",
     (["BM_PdfCommand9999Questions"], "pdf_bytes"),
     "texttopdf's file", (["BM_TextToPdf9999Questions"], "pdf_bytes"), ""),
    ("the PDF file of 9,999 questions",
     (["BM_PdfCommand9999Questions"], "pdf_bytes"),
     "pdflatex's file of the same printed text", (["BM_PdflatexFile9999Questions"], "pdf_bytes"), "<= 1x"),
    ("peak memory of the 9,999-question PDF job",
     (["BM_PdfCommand9999Questions"], "peak_kb"),
     "the 40-question job", (["BM_PdfCommand40Questions"], "peak_kb"), "<= 1.2x"),
    ("Moodle XML import of 9,999 questions (parse, store, sync)",
     (["BM_ImportXml9999Questions"], "time"),
     "xmllint --noout of the same file", (["BM_XmllintNoout9999Questions"], "time"), "<= 1.2x"),
    ("peak memory of a 16 MB GIFT import",
     (["BM_ImportGift16MegabytesPeak"], "peak_kb"),
     "the file's size", (["BM_ImportGift16MegabytesPeak"], "file_kb"), "<= 3x"),
    ("peak memory of a 16 MB GIFT file of one question",
     (["BM_ImportGiftOneQuestion16MegabytesPeak"], "peak_kb"),
     "the file's size", (["BM_ImportGiftOneQuestion16MegabytesPeak"], "file_kb"), ""),
    ("peak memory of a 16 MB Moodle XML import",
     (["BM_ImportXml16MegabytesPeak"], "peak_kb"),
     "the file's size", (["BM_ImportXml16MegabytesPeak"], "file_kb"), ""),
    ("peak memory at the first intro picture",
     (["BM_StartUpToFirstIntroPicture"], "peak_kb"), "", None, ""),
    ("peak memory after 100,000 screen moves",
     (["BM_PeakMemoryOverMoves/100000"], "peak_kb"),
     "after 1,000 moves", (["BM_PeakMemoryOverMoves/1000"], "peak_kb"), "1.0x (flat)"),
]

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def figure(benchmarks, wanted):
    """(value, unit) of a figure, or None when it was not measured."""
    if wanted is None:
        return None
    names, what = wanted
    whats = what if isinstance(what, list) else [what]
    skipped = None
    for name in names:
        b = benchmarks.get(name)
        if b is not None and b.get("error_occurred"):
            skipped = skipped or (b.get("error_message", "not measured"), "skipped")
        if b is None or b.get("error_occurred"):
            continue
        for w in whats:
            if w == "time":
                return b["real_time"] * TO_MS[b.get("time_unit", "ns")], "ms"
            if w in b:
                unit = "kB" if w.endswith("_kb") else "/s" if w.endswith("_per_s") else "B"
                return float(b[w]), unit
    return skipped


def label_of(benchmarks, wanted):
    """The label the first measured benchmark of a figure gave itself, or ''."""
    for name in (wanted[0] if wanted else []):
        b = benchmarks.get(name)
        if b is not None and not b.get("error_occurred"):
            return b.get("label", "")
    return ""


def shown(f):
    if f is None:
        return "not measured"
    value, unit = f
    if unit == "skipped":
        return value  # why it was not measured (a reference tool not installed)
    if unit == "ms":
        return f"{value:.3f} ms" if value < 10 else f"{value:.1f} ms"
    return f"{value:,.0f} {unit}" if unit != "/s" else f"{value:.1f}{unit}"


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    # Repetitions are folded to their median when there are any.
    benchmarks = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        # Google Benchmark's own suffixes are left out of the names.
        name = re.sub(r"/(manual_time|real_time|iterations:\d+|repeats:\d+)", "", b.get("run_name", b["name"]))
        benchmarks[name] = b
    print("| path | figure | reference | reference figure | ratio | goal |")
    print("|---|---|---|---|---|---|")
    for label, wanted, ref_label, ref_wanted, goal in ROWS:
        f, r = figure(benchmarks, wanted), figure(benchmarks, ref_wanted)
        measured = f and r and f[1] not in ("/s", "skipped") and r[1] != "skipped"
        ratio = f"{f[0] / r[0]:.2f}x" if measured and r[0] else ""
        if label_of(benchmarks, ref_wanted):
            ref_label = f"{ref_label} ({label_of(benchmarks, ref_wanted)})"
        print(f"| {label} | {shown(f)} | {ref_label} | {shown(r) if ref_wanted else ''} | {ratio} | {goal} |")
    ctx = data.get("context", {})
    print()
    print(f"Measured {ctx.get('date', '')} on {ctx.get('host_name', '')}: "
          f"{ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, "
          "testbank's Release build.")


if __name__ == "__main__":
    main()
