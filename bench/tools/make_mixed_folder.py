#!/usr/bin/env python3
"""Writes a folder of mixed documents for measuring indexing with index_folder:
make_mixed_folder.py FOLDER [COUNT]  (COUNT defaults to 1,000).

Plain text, Markdown, source code, CSV and JSON make up most of it; DOCX, PPTX, XLSX and text PDFs
the rest, each with its own words (built with the document writers of the parser fixtures), so no
two files share their chunks. The same seed gives the same folder."""
import os, random, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "ingest"))
import make_fixtures as fx  # noqa: E402

WORDS = ("river field weather harvest report committee budget planning search sync sharing roadmap customer "
         "invoice meeting summary chapter result method sample growth winter spring market engine battery "
         "network storage garden library museum journey lecture theory signal pattern kernel thread socket").split()


def sentence(rng, n=12):
    words = [rng.choice(WORDS) for _ in range(n)]
    return " ".join(words).capitalize() + "."


def paragraph(rng, sentences=6):
    return " ".join(sentence(rng, rng.randint(8, 18)) for _ in range(sentences))


def text_file(rng, kib):
    parts, size = [], 0
    while size < kib * 1024:
        p = paragraph(rng)
        parts.append(p)
        size += len(p) + 2
    return "\n\n".join(parts) + "\n"


def markdown(rng, kib):
    out, size, n = [], 0, 0
    while size < kib * 1024:
        n += 1
        block = "## Section %d: %s\n\n%s\n" % (n, rng.choice(WORDS), paragraph(rng))
        out.append(block)
        size += len(block)
    return "# %s notes\n\n" % rng.choice(WORDS).capitalize() + "\n".join(out)


def python_source(rng, functions):
    out = []
    for i in range(functions):
        name = "%s_%s_%d" % (rng.choice(WORDS), rng.choice(WORDS), i)
        out.append("def %s(value):\n    \"\"\"%s\"\"\"\n    total = value * %d\n    return total + %d\n"
                   % (name, sentence(rng), rng.randint(1, 99), rng.randint(1, 99)))
    return "\n\n".join(out)


def csv_file(rng, rows):
    lines = ["name,amount,city,note"]
    for i in range(rows):
        lines.append("%s %d,%d,%s,%s" % (rng.choice(WORDS), i, rng.randint(1, 9999), rng.choice(WORDS), sentence(rng, 6)))
    return "\n".join(lines) + "\n"


def json_file(rng, items):
    entries = ",\n".join('  {"id": %d, "title": "%s", "body": "%s"}' % (i, rng.choice(WORDS), sentence(rng)) for i in range(items))
    return "[\n%s\n]\n" % entries


def docx_body(rng, paragraphs):
    return "".join("<w:p><w:r><w:t xml:space=\"preserve\">%s</w:t></w:r></w:p>" % paragraph(rng, 3) for _ in range(paragraphs))


def pptx_entries(rng, slides):
    entries = [("[Content_Types].xml", fx.CT)]
    for n in range(1, slides + 1):
        entries.append(("ppt/slides/slide%d.xml" % n, fx.slide([sentence(rng, 5)], [sentence(rng)], [sentence(rng)])))
    return entries


def xlsx_entries(rng, rows):
    data = [[fx.c("A1", "Name", "inline"), fx.c("B1", "Amount", "inline"), fx.c("C1", "Note", "inline")]]
    for r in range(2, rows + 2):
        data.append([fx.c("A%d" % r, rng.choice(WORDS), "inline"), fx.c("B%d" % r, rng.randint(1, 9999)),
                     fx.c("C%d" % r, sentence(rng, 6), "inline")])
    return fx.xlsx([("Sheet1", data)])


def pdf_bytes(rng, pages):
    out = []
    for p in range(pages):
        lines = [("F2", 16, 72, 740, "Chapter %d %s" % (p + 1, rng.choice(WORDS)))]
        for i in range(40):
            lines.append(("F1", 10, 72, 720 - i * 14, sentence(rng, 11)))
        out.append(lines)
    return fx.make_pdf(out)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    folder, count = sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 1000
    rng = random.Random(20261217)
    # Shares of the folder by kind; the rest is plain text.
    plan = [("md", 0.15), ("py", 0.10), ("csv", 0.06), ("json", 0.06), ("docx", 0.08), ("pptx", 0.04),
            ("xlsx", 0.04), ("pdf", 0.07)]
    kinds = []
    for kind, share in plan:
        kinds += [kind] * int(count * share)
    kinds += ["txt"] * (count - len(kinds))
    rng.shuffle(kinds)
    for i, kind in enumerate(kinds):
        sub = os.path.join(folder, "part%02d" % (i % 20))
        os.makedirs(sub, exist_ok=True)
        path = os.path.join(sub, "doc%04d.%s" % (i, kind))
        if kind == "txt":
            fx.write(path, text_file(rng, rng.randint(1, 24)))
        elif kind == "md":
            fx.write(path, markdown(rng, rng.randint(1, 16)))
        elif kind == "py":
            fx.write(path, python_source(rng, rng.randint(5, 60)))
        elif kind == "csv":
            fx.write(path, csv_file(rng, rng.randint(20, 300)))
        elif kind == "json":
            fx.write(path, json_file(rng, rng.randint(10, 150)))
        elif kind == "docx":
            fx.zip_write(path, fx.docx(docx_body(rng, rng.randint(5, 60))))
        elif kind == "pptx":
            fx.zip_write(path, pptx_entries(rng, rng.randint(3, 20)))
        elif kind == "xlsx":
            fx.zip_write(path, xlsx_entries(rng, rng.randint(20, 200)))
        elif kind == "pdf":
            fx.write(path, pdf_bytes(rng, rng.randint(1, 8)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
