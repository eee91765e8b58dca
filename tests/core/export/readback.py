"""Reads an exported list back with a real reader and prints its cells as JSON.

usage: readback.py FORMAT FILE [WORKDIR]
Prints {"rows": [[text, ...], ...]} and, for xlsx, "types" and "formats" per cell.
RTF, DIF and SYLK go through LibreOffice (headless, its own profile in WORKDIR), each in the way
LibreOffice opens such a file by default.
FORMAT "pdf" prints the file as LibreOffice lays it out on paper: converted to PDF, read with
pdftotext: {"text": ..., "pages": [{"width", "height", "words": [{"text", "xMin", ...}]}]}.
"""
import csv
import html
import io
import json
import os
import re
import subprocess
import sys
from html.parser import HTMLParser


class TableParser(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.row, self.cell = [], None, None
        self.links = []

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"
        elif tag == "a" and self.cell is not None:
            self.links.append(dict(attrs).get("href"))

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.row is not None:
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    parser = TableParser()
    with open(path, encoding="utf-8", newline="") as f:
        parser.feed(f.read())
    return {"rows": parser.rows, "links": parser.links}


def read_delimited(path, delimiter):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return {"rows": [row for row in csv.reader(f, delimiter=delimiter)]}


def unescape(value):
    """A cell's text as Excel reads it: _xHHHH_ stands for that UTF-16 code unit."""
    if not isinstance(value, str):
        return str(value)
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    rows, types, formats, sheets = [], [], [], []
    for sheet in book.worksheets:
        sheets.append({"title": sheet.title, "rows": sheet.max_row,
                       "width": sheet.column_dimensions["A"].width,
                       "footer": "".join(part.text or "" for part in
                                         (sheet.oddFooter.left, sheet.oddFooter.center, sheet.oddFooter.right)),
                       "margin": sheet.page_margins.left})
        for row in sheet.iter_rows():
            rows.append(["" if c.value is None else unescape(c.value) for c in row])
            types.append([c.data_type if c.value is not None else "" for c in row])
            formats.append([c.number_format for c in row])
    first = book.worksheets[0]["A1"]
    return {"rows": rows, "types": types, "formats": formats, "sheets": sheets,
            "font": [first.font.name, first.font.sz, bool(first.font.b)]}


def count_docx_rows(path):
    """The table's rows without reading each cell (python-docx reads cells slowly)."""
    import docx
    return {"count": len(docx.Document(path).tables[0].rows)}


def read_docx(path):
    import docx
    document = docx.Document(path)
    table = document.tables[0]
    rows = [[cell.text for cell in row.cells] for row in table.rows]
    bold = [bool(run.bold) for run in table.rows[0].cells[0].paragraphs[0].runs]
    return {"rows": rows, "paragraphs": [p.text for p in document.paragraphs], "headerBold": bold}


# Comma-separated, quoted, UTF-8: numbers come out in their shortest form ("1234.5"), texts as written.
CSV_UTF8 = "csv:Text - txt - csv (StarCalc):44,34,76"


def libreoffice(path, workdir, target, infilter=None):
    profile = os.path.join(workdir, "lo-profile")
    command = ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore"]
    if infilter:
        command.append("--infilter=" + infilter)
    command += ["--convert-to", target, "--outdir", workdir, path]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
    base = os.path.splitext(os.path.basename(path))[0]
    return os.path.join(workdir, base + "." + target.split(":")[0])


def read_pdf(path, workdir):
    pdf = libreoffice(path, workdir, "pdf")
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], check=True,
                          capture_output=True).stdout.decode("utf-8")
    boxes = subprocess.run(["pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"], check=True,
                           capture_output=True).stdout.decode("utf-8")
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', boxes, re.S):
        words = [{"text": html.unescape(m.group(5)), "xMin": float(m.group(1)), "yMin": float(m.group(2)),
                  "xMax": float(m.group(3)), "yMax": float(m.group(4))}
                 for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                                      r'yMax="([\d.]+)">(.*?)</word>', page.group(3), re.S)]
        pages.append({"width": float(page.group(1)), "height": float(page.group(2)), "words": words})
    return {"text": text, "pages": pages}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    workdir = sys.argv[3] if len(sys.argv) > 3 else os.path.dirname(path)
    if kind == "html":
        result = read_html(path)
    elif kind == "csv":
        result = read_delimited(path, ",")
    elif kind == "tsv":
        result = read_delimited(path, "\t")
    elif kind == "xlsx":
        result = read_xlsx(path)
    elif kind == "docx-count":
        result = count_docx_rows(path)
    elif kind == "docx":
        result = read_docx(path)
    elif kind == "rtf":
        # LibreOffice's own writing adds two things to undo: a run of blanks is imported as
        # six-per-em spaces between blanks, and "_x" in a text is escaped as in spreadsheets.
        result = read_docx(libreoffice(path, workdir, "docx:MS Word 2007 XML"))
        result["rows"] = [[unescape(cell).replace("\u2006 ", " ") for cell in row] for row in result["rows"]]
    elif kind == "dif":
        result = read_delimited(libreoffice(path, workdir, CSV_UTF8), ",")
    elif kind == "pdf":
        result = read_pdf(path, workdir)
    elif kind == "slk":
        result = read_delimited(libreoffice(path, workdir, CSV_UTF8), ",")
    else:
        raise SystemExit("unknown format " + kind)
    json.dump(result, sys.stdout)


main()
