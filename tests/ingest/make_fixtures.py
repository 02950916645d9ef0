#!/usr/bin/env python3
"""Writes the parser fixtures: one file per format in fixtures/ (its expected text beside it as
<name>.expected, written by hand in the tests) and the hostile set in hostile/.

Office files, books and Pages archives are written by hand with zipfile; PDFs by a small writer
below; the scanned page is rendered with pdftoppm and the locked PDF encrypted with qpdf (both from
scripts/install-deps.sh). Run it again after changing it and commit what it writes; the tests never
need these tools."""
import os, struct, subprocess, sys, tempfile, zipfile, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FIX = os.path.join(HERE, "fixtures")
HOSTILE = os.path.join(HERE, "hostile")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def zip_write(path, entries):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(name, data)


# --- PDF -------------------------------------------------------------------------------------------
def pdf_escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def make_pdf(pages, extra_objects=None):
    """pages: list of lists of (font, size, x, y, text); font is 'F1' (Helvetica) or 'F2' (bold)."""
    objects = []

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages_obj = add(None)
    f1 = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    f2 = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    kids = []
    for page in pages:
        if isinstance(page, tuple) and page[0] == "image":
            _, width, height, pixels = page
            img = add(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                      b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % (width, height, len(pixels))
                      + pixels + b"\nendstream")
            content = b"q 612 0 0 792 0 0 cm /Im1 Do Q"
            stream = add(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
            kids.append(add(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 %d 0 R >> >> /Contents %d 0 R >>"
                            % (pages_obj, img, stream)))
            continue
        ops = []
        for font, size, x, y, text in page:
            ops.append("BT /%s %g Tf %g %g Td (%s) Tj ET" % (font, size, x, y, pdf_escape(text)))
        content = "\n".join(ops).encode("latin-1")
        stream = add(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        kids.append(add(b"<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> /Contents %d 0 R >>"
                        % (pages_obj, f1, f2, stream)))
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % pages_obj
    objects[pages_obj - 1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, catalog, xref)
    return bytes(out)


def report_page():
    return [
        ("F2", 20, 72, 720, "Annual Report"),
        ("F1", 11, 72, 690, "The harvest was larger than in any year before."),
        ("F1", 11, 72, 676, "Rain came early and stayed late."),
        ("F2", 14, 72, 640, "2.1 Costs"),
        ("F1", 11, 72, 614, "Seed and fuel cost more than planned."),
        ("F1", 11, 72, 600, "- Seed rose by a tenth"),
        ("F1", 11, 72, 586, "- Fuel rose by a fifth"),
    ]


TABLE_ROWS = [("City", "Visitors", "Rating"), ("Oslo", "120", "4.5"), ("Lisbon", "340", "4.8")]


def table_pdf():
    """A heading, a three-column table (bold header row) and a closing line; cells far apart."""
    page = [("F2", 18, 72, 720, "Visitors by city")]
    for r, row in enumerate(TABLE_ROWS):
        for c, cell in enumerate(row):
            page.append(("F2" if r == 0 else "F1", 11, 72 + c * 140, 690 - r * 30, cell))
    page.append(("F1", 11, 72, 620, "Figures are for the summer season."))
    return make_pdf([page])


def table_rtf():
    rows = "".join("\\trowd\\cellx2000\\cellx4000\\cellx6000\n\\intbl %s\\cell\\row\n"
                   % "\\cell ".join(row) for row in TABLE_ROWS)
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Visitors by city\\par\n" + rows + "\\pard Figures are for the summer season.\\par}"


def write_tables():
    write(os.path.join(FIX, "table.pdf"), table_pdf())
    write(os.path.join(FIX, "table.rtf"), table_rtf())


def text_pdf(pages_count):
    pages = []
    for p in range(pages_count):
        lines = [("F2", 16, 72, 740, "Chapter %d" % (p + 1))]
        for i in range(45):
            lines.append(("F1", 10, 72, 720 - i * 14,
                          "Line %d of page %d holds ordinary words about fields, rivers and weather." % (i + 1, p + 1)))
        pages.append(lines)
    return make_pdf(pages)


def pixel_pages(src, dpi, tmp):
    """The pages of the PDF at `src` rendered to grey pixels at `dpi`, as image pages for make_pdf."""
    subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", src, os.path.join(tmp, "img")], check=True)
    pages = []
    for name in sorted((n for n in os.listdir(tmp) if n.startswith("img-") and n.endswith(".pgm")),
                       key=lambda n: int(n[4:-4])):
        pgm = open(os.path.join(tmp, name), "rb").read()
        # Binary PGM: "P5\n<w> <h>\n255\n" then the pixels.
        parts = pgm.split(b"\n", 3)
        width, height = map(int, parts[1].split())
        pages.append(("image", width, height, zlib.compress(parts[3])))
    return pages


def scanned_pdf():
    """One page with no text layer: the report page rendered to pixels at 150 dpi."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "page.pdf")
        write(src, make_pdf([[("F1", 28, 72, 700, "Scanned Invoice"), ("F1", 28, 72, 640, "Total due 420 crowns")]]))
        pages = pixel_pages(src, 150, tmp)
        subprocess.run(["pdftoppm", "-r", "300", "-gray", "-png", src, os.path.join(tmp, "png")], check=True)
        png = open(os.path.join(tmp, "png-1.png"), "rb").read()
    return make_pdf(pages), png


# --- Office files ----------------------------------------------------------------------------------
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
CT = '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'


def docx(body):
    return [("[Content_Types].xml", CT),
            ("word/document.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>%s</w:body></w:document>' % (W, body))]


DOCX_BODY = (
    '<w:p><w:r><w:t>Fish &amp; Chips</w:t></w:r></w:p>'
    '<w:p><w:r><w:t xml:space="preserve">Split </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>wo</w:t></w:r><w:r><w:t>rd</w:t></w:r></w:p>'
    '<w:p><w:r><w:t>Name</w:t></w:r><w:r><w:tab/></w:r><w:r><w:t>Value &lt;5&gt;</w:t></w:r></w:p>'
    '<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell A</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Cell B</w:t></w:r></w:p></w:tc></w:tr>'
    '<w:tr><w:tc><w:p><w:r><w:t>Cell C</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Cell D</w:t></w:r></w:p></w:tc></w:tr></w:tbl>'
    '<w:p><w:r><w:t>Last line</w:t></w:r><w:r><w:br/></w:r><w:r><w:t>after a break</w:t></w:r></w:p>')

A = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"'


def slide(*paragraphs):
    ps = "".join("<a:p>%s</a:p>" % "".join("<a:r><a:t>%s</a:t></a:r>" % r for r in runs) for runs in paragraphs)
    return '<?xml version="1.0" encoding="UTF-8"?><p:sld %s><p:cSld><p:spTree><p:sp><p:txBody>%s</p:txBody></p:sp></p:spTree></p:cSld></p:sld>' % (A, ps)


S = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


def xlsx(sheets, shared=None):
    entries = [("[Content_Types].xml", CT)]
    rels = "".join('<Relationship Id="rId%d" Type="worksheet" Target="worksheets/sheet%d.xml"/>' % (i + 1, i + 1) for i in range(len(sheets)))
    entries.append(("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % rels))
    names = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i + 1, i + 1) for i, (n, _) in enumerate(sheets))
    entries.append(("xl/workbook.xml", '<?xml version="1.0"?><workbook %s><sheets>%s</sheets></workbook>' % (S, names)))
    if shared is not None:
        entries.append(("xl/sharedStrings.xml", '<?xml version="1.0"?><sst %s>%s</sst>' % (S, "".join("<si><t>%s</t></si>" % s for s in shared))))
    for i, (_, rows) in enumerate(sheets):
        xml = "".join('<row r="%d">%s</row>' % (r + 1, "".join(cells)) for r, cells in enumerate(rows))
        entries.append(("xl/worksheets/sheet%d.xml" % (i + 1), '<?xml version="1.0"?><worksheet %s><sheetData>%s</sheetData></worksheet>' % (S, xml)))
    return entries


def c(ref, value, kind=None):
    if kind == "s":
        return '<c r="%s" t="s"><v>%d</v></c>' % (ref, value)
    if kind == "inline":
        return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value)
    return '<c r="%s"><v>%s</v></c>' % (ref, value)


def epub(chapters, spine, extra=()):
    opf_items = "".join('<item id="%s" href="%s" media-type="application/xhtml+xml"/>' % (i, h) for i, h, _ in chapters)
    opf_spine = "".join('<itemref idref="%s"/>' % i for i in spine)
    entries = [("mimetype", "application/epub+zip"),
               ("META-INF/container.xml", '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>'),
               ("OEBPS/content.opf", '<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0"><manifest>%s</manifest><spine>%s</spine></package>' % (opf_items, opf_spine))]
    for _, href, body in chapters:
        if body is not None:
            entries.append(("OEBPS/" + href, '<?xml version="1.0" encoding="utf-8"?><!DOCTYPE html><html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title></head><body>%s</body></html>' % body))
    entries.extend(extra)
    return entries


def snappy_literal(data):
    """A raw Snappy block made of literals only (valid, if not compressed)."""
    out = bytearray()
    n = len(data)
    while True:  # varint of the uncompressed length
        b = n & 0x7F
        n >>= 7
        out.append(b | (0x80 if n else 0))
        if not n:
            break
    for i in range(0, len(data), 60):
        piece = data[i:i + 60]
        out.append((len(piece) - 1) << 2)
        out += piece
    return bytes(out)


def iwa_chunk(payload):
    block = snappy_literal(payload)
    return b"\x00" + struct.pack("<I", len(block))[:3] + block


def main():
    os.makedirs(FIX, exist_ok=True)
    os.makedirs(HOSTILE, exist_ok=True)
    write(os.path.join(FIX, "report.pdf"), make_pdf([report_page()]))
    scanned, png = scanned_pdf()
    write(os.path.join(FIX, "scanned.pdf"), scanned)
    write(os.path.join(FIX, "invoice.png"), png)
    plain = os.path.join(FIX, "report.pdf")
    subprocess.run(["qpdf", "--encrypt", "secret", "owner-secret", "256", "--", plain, os.path.join(FIX, "locked.pdf")], check=True)
    zip_write(os.path.join(FIX, "letter.docx"), docx(DOCX_BODY))
    zip_write(os.path.join(FIX, "UPPER.DOCX"), docx('<w:p><w:r><w:t>Upper case ending</w:t></w:r></w:p>'))
    slides = [("ppt/slides/slide%d.xml" % n, slide(["Slide %d title" % n], ["Point ", "A &amp; B"])) for n in (1, 2, 10)]
    zip_write(os.path.join(FIX, "deck.pptx"), [("[Content_Types].xml", CT)] + slides[::-1])
    zip_write(os.path.join(FIX, "people.xlsx"), xlsx(
        [("People", [[c("A1", "Staff list", "inline")],
                     [c("A2", 0, "s"), c("B2", 1, "s"), c("C2", 2, "s")],
                     [c("A3", 3, "s"), c("B3", 41), c("C3", 4, "s")],
                     [c("A4", 5, "s"), c("C4", 6, "s")]])],
        shared=["Name", "Age", "City", "Ada", "Oslo", "Bo", "Lima"]))
    zip_write(os.path.join(FIX, "numbers.xlsx"), xlsx(
        [("Sheet1", [[c("A1", 1), c("B1", 2)], [c("A2", 3.5), c("B2", 4)]])]))
    zip_write(os.path.join(FIX, "book.epub"), epub(
        [("c1", "text/one.xhtml", "<h1>First</h1><p>It begins &amp; goes on.</p>"),
         ("c2", "text/two.xhtml", "<p>The second chapter.</p>"),
         ("gone", "text/missing.xhtml", None)],
        ["c1", "gone", "c2", "c1"]))
    iwa = iwa_chunk(b"\x12\x08ArialMT:Bold\x00\x1aThe meeting moved to Thursday morning.\x00\x02paragraphStyle-12\x00")
    zip_write(os.path.join(FIX, "notes.pages"), [("Index/Document.iwa", iwa), ("Index/Metadata.iwa", b"\x00\x00\x00\x00")])
    # One paragraph each in French, German and Russian: their letters outside ASCII are text too.
    iwa = iwa_chunk("\x12\x08ArialMT:Bold\x00\x1aLe café des Ançiens ouvre à Genève le lundi matin.\x00"
                    "\x1aDie Bürger grüßen den Bäcker früh am Morgen.\x00\x02paragraphStyle-12\x00"
                    "\x1aСъешь же ещё этих мягких французских булок, да выпей чаю.\x00".encode("utf-8"))
    zip_write(os.path.join(FIX, "languages.pages"), [("Index/Document.iwa", iwa), ("Index/Metadata.iwa", b"\x00\x00\x00\x00")])
    write(os.path.join(FIX, "message.eml"),
          "From: Ann <ann@example.org>\r\nTo: bo@example.org\r\nSubject: Plans\r\nMIME-Version: 1.0\r\n"
          "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n--b1\r\n"
          "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
          "Caf=E9 at noon, then the m=\r\nuseum.\r\n--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
          "<html><body><p>HTML copy</p></body></html>\r\n--b1--\r\n")
    write(os.path.join(FIX, "html-only.eml"),
          "From: a@example.org\r\nSubject: x\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n"
          "Content-Transfer-Encoding: base64\r\n\r\n"
          + __import__("base64").b64encode("<html><body><h1>Hello</h1><p>Only HTML here.</p></body></html>".encode()).decode() + "\r\n")
    write(os.path.join(FIX, "letter.rtf"), r"{\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Times;}}\f0 Caf\'e9 menu\par Second \u8364? line\par}")
    write(os.path.join(FIX, "Notes.TXT"), "Plain words.\n\nA second paragraph.\n")
    write(os.path.join(FIX, "guide.md"), "# Guide\n\nSome *text*.\n")
    write(os.path.join(FIX, "data.json"), '{"name": "Ada", "tags": ["a", "b"]}\n')
    write(os.path.join(FIX, "table.csv"), 'name;city;note\nAda;Oslo;"likes ; semicolons"\nBo;;"two\nlines"\n')
    write(os.path.join(FIX, "main.py"), "def main():\n    print('hi')\n")
    write_tables()

    # Hostile files: none may crash the parsers, escape the archive or use unbounded memory.
    zip_write(os.path.join(HOSTILE, "zip-slip.docx"), [("../../evil.txt", "escaped"), ("/etc/passwd-copy", "x"),
                                                       ("word/document.xml", docx('<w:p><w:r><w:t>Inside</w:t></w:r></w:p>')[1][1])])
    with zipfile.ZipFile(os.path.join(HOSTILE, "zip-bomb.docx"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("word/document.xml", b"<" + b"a" * (300 * 1024 * 1024))
    xxe = ('<?xml version="1.0"?><!DOCTYPE d [<!ENTITY x SYSTEM "file:///etc/passwd">]>'
           '<w:document %s><w:body><w:p><w:r><w:t>&x;</w:t></w:r></w:p></w:body></w:document>' % W)
    zip_write(os.path.join(HOSTILE, "xxe.docx"), [("word/document.xml", xxe)])
    laughs = '<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "ha">' + "".join(
        '<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(9)) + ']>'
    laughs += '<w:document %s><w:body><w:p><w:r><w:t>&j;</w:t></w:r></w:p></w:body></w:document>' % W
    zip_write(os.path.join(HOSTILE, "billion-laughs.docx"), [("word/document.xml", laughs)])
    zip_write(os.path.join(HOSTILE, "laughs.xlsx"), [("xl/worksheets/sheet1.xml", laughs)])
    full = make_pdf([report_page()])
    write(os.path.join(HOSTILE, "truncated.pdf"), full[: len(full) // 2])
    zip_write(os.path.join(HOSTILE, "escape.epub"), epub(
        [("c1", "../../../../etc/passwd", None), ("c2", "../outside.xhtml", None), ("c3", "ok.xhtml", "<p>Kept chapter.</p>")],
        ["c1", "c2", "c3"], extra=[("outside.xhtml", "<html><body><p>Outside the package folder</p></body></html>")]))
    big_len = b"\x00\xff\xff\xff" + b"\x01" * 16
    zip_write(os.path.join(HOSTILE, "snappy-length.pages"), [("Index/Document.iwa", big_len + b"\x00\x05\x00\x00\xfe\xff\xff\xff\x0f")])
    for name in ("empty.pdf", "empty.docx", "empty.epub", "empty.txt", "empty.png", "empty.eml", "empty.xlsx", "empty.pptx", "empty.pages", "empty.rtf"):
        write(os.path.join(HOSTILE, name), b"")
    write(os.path.join(HOSTILE, "not-an-image.png"), "plain text pretending")
    write(os.path.join(HOSTILE, "latin1.txt"), b"caf\xe9 au lait\n")


def bench_inputs(folder):
    """Inputs of the parser benchmarks (not committed): a 300-page text PDF, two of its pages scanned at 300 dpi, and a
    DOCX of about 8 MB."""
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "pages300.pdf"), text_pdf(300))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "pages2.pdf")
        write(src, text_pdf(2))
        write(os.path.join(folder, "scanned2.pdf"), make_pdf(pixel_pages(src, 300, tmp)))
    paragraph = ('<w:p><w:r><w:t xml:space="preserve">Paragraph %d: the committee read the report on rivers, </w:t></w:r>'
                 '<w:r><w:rPr><w:b/></w:rPr><w:t>fields &amp; weather</w:t></w:r><w:r><w:tab/><w:t>and approved it.</w:t></w:r></w:p>')
    body = "".join(paragraph % i for i in range(40000))
    zip_write(os.path.join(folder, "large.docx"), docx(body))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--bench":
        sys.exit(bench_inputs(sys.argv[2]))
    sys.exit(main())
