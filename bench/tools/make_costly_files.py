#!/usr/bin/env python3
"""Writes small files whose text or parse costs far more than their size, for weighing what a file may
yield and what its parse holds (parse_files prints the peak) and what indexing it asks of the
embeddings server (index_folder): make_costly_files.py FOLDER

  shared-cells.xlsx    about 60 KB: one 1,000-character shared string in 200,000 cells
  inline-rows.xlsx     about 260 KB: 500,000 rows of an inline string each
  long-field.csv       60 MB: a header and one row whose one field holds the rest"""
import os, re, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "ingest"))
import make_fixtures as fx  # noqa: E402


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    shared = ("tide " * 200)[:1000]
    # Cells without their references, as some writers leave them: the sheet packs to next to nothing.
    rows = [['<c t="s"><v>0</v></c>'] * 20 for _ in range(10000)]
    fx.zip_write(os.path.join(folder, "shared-cells.xlsx"), fx.xlsx([("Sheet1", rows)], shared=[shared]))
    line = "The harbour tide report for the north pier, with the hour and the water height"
    rows = [['<c t="inlineStr"><is><t>%s</t></is></c>' % line] for _ in range(500000)]
    # Rows without their numbers too.
    entries = [(name, re.sub(r'<row r="\d+">', "<row>", data)) for name, data in fx.xlsx([("Sheet1", rows)])]
    fx.zip_write(os.path.join(folder, "inline-rows.xlsx"), entries)
    with open(os.path.join(folder, "long-field.csv"), "w") as f:
        f.write("name,notes\n")
        f.write('pier,"' + ("water " * 10_000_000)[:60_000_000 - 20] + '"\n')


if __name__ == "__main__":
    main()
