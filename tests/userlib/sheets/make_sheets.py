#!/usr/bin/python3
"""Writes the import tests' workbooks and text tables into the folder given.

The workbooks come from real writers (openpyxl for .xlsx, xlwt for .xls) so that the
readers are tested on what such programs produce, not on what the readers expect.
"""
import datetime
import os
import re
import sys
import zipfile

import openpyxl

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)
# "--big N": only big.xlsx and big.xls with N rows of words (for the benchmark).
BIG = int(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[2] == "--big" else 0


def path(name):
    return os.path.join(OUT, name)


# 40 words: "Wort1" ... "Wort40", part of speech "n.", meaning "词1" ...
WORDS = [("Wort%d" % i, "n.", "词%d" % i) for i in range(1, 41)]

LONG = ("Donaudampfschifffahrt" * 15)[:300]


def to_shared_strings(file, rich=None):
    """Moves the inline strings openpyxl of Debian 12 writes into xl/sharedStrings.xml."""
    rich = rich or {}
    with zipfile.ZipFile(file) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    table = []
    inline = re.compile(r'<c ([^>]*?) t="inlineStr"><is><t(?: [^>]*)?>(.*?)</t></is></c>', re.S)

    def shared(m):
        table.append(m.group(2))
        return '<c %s t="s"><v>%d</v></c>' % (m.group(1), len(table) - 1)

    for n in list(parts):
        if n.startswith("xl/worksheets/sheet"):
            parts[n] = inline.sub(shared, parts[n].decode("utf-8")).encode("utf-8")
    items = "".join("<si>%s</si>" % (rich[t] if t in rich else "<t>%s</t>" % t) for t in table)
    parts["xl/sharedStrings.xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">'
        '%s</sst>' % (len(table), len(table), items)).encode("utf-8")
    types = parts["[Content_Types].xml"].decode("utf-8")
    parts["[Content_Types].xml"] = types.replace("</Types>", (
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
        'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')).encode("utf-8")
    rels = parts["xl/_rels/workbook.xml.rels"].decode("utf-8")
    parts["xl/_rels/workbook.xml.rels"] = rels.replace("</Relationships>", (
        '<Relationship Id="rIdShared" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')).encode("utf-8")
    with zipfile.ZipFile(file, "w", zipfile.ZIP_DEFLATED) as z:
        for n, b in parts.items():
            z.writestr(n, b)


def words40_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Wörter"
    for w in WORDS:
        ws.append(w)
    wb.save(path("words40.xlsx"))
    to_shared_strings(path("words40.xlsx"))


def mixed_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Gemischt"
    ws.append(["Deutsch", "Wortart", "Chinesisch"])     # row 1: a title row
    ws.append(["richtig", "adj.", True])                # row 2: a boolean
    ws.append(["zweiundvierzig", "num.", 42])           # row 3: a whole number
    ws.append(["Datum", "n.", datetime.date(2024, 3, 5)])  # row 4: a date
    ws["A5"] = "Lücke"                                  # row 5: B5 missing
    ws["C5"] = "空缺"
    ws.append([LONG, "n.", "很长"])                     # row 6: 300 characters
    ws.append([None, None, None])                       # row 7: empty
    ws["A8"] = "Hälfte"
    ws["B8"] = "n."
    ws["C8"] = 0.5                                      # row 8: a fraction
    ws["A9"] = "Summe"
    ws["C9"] = "=1+1"                                   # row 9: a formula without a cached result
    ws["A10"] = "RICHTEXT"                              # row 10: rich text runs (below)
    ws["C10"] = "有轨电车"
    ws2 = wb.create_sheet("Sätze")
    ws2.append(["Guten Morgen!", "早上好！"])
    ws2.append(["Wie geht's?", "你好吗？"])
    wb.create_sheet("Leer")
    wb.save(path("mixed.xlsx"))
    # Excel keeps strings in the shared string table, with rich text as runs and the
    # phonetic runs of East Asian text beside them: done here the same way.
    to_shared_strings(path("mixed.xlsx"), {
        "RICHTEXT": '<r><rPr><b/></rPr><t>Straßen</t></r><r><t xml:space="preserve">bahn</t></r>'
                    '<rPh sb="0" eb="1"><t>シュ</t></rPh>'})


def unstorable_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["Apfel", "n.", "苹果"])
    ws.append(["Smiley \U0001F600", "n.", "笑脸"])   # German column: no Windows-1252
    ws.append(["Birne", "n.", "梨"])
    wb.save(path("unstorable.xlsx"))


# A learner's list for a lesson on travelling by train, repeated to 240 rows so that an
# import of it shows its progress.
VOCABULARY = [
    ("der Bahnhof", "n.", "火车站"), ("die Fahrkarte", "n.", "车票"), ("der Zug", "n.", "火车"),
    ("abfahren", "v.", "出发；开走"), ("ankommen", "v.", "到达"), ("das Gleis", "n.", "站台；轨道"),
    ("die Verspätung", "n.", "晚点；延误"), ("umsteigen", "v.", "换乘"), ("der Koffer", "n.", "行李箱"),
    ("die Reise", "n.", "旅行"), ("der Flughafen", "n.", "机场"), ("das Flugzeug", "n.", "飞机"),
    ("die Straßenbahn", "n.", "有轨电车"), ("die Haltestelle", "n.", "停靠站"),
    ("pünktlich", "adj.", "准时的"), ("schnell", "adj.", "快的"), ("langsam", "adj.", "慢的"),
    ("der Fahrplan", "n.", "时刻表"), ("einsteigen", "v.", "上车"), ("aussteigen", "v.", "下车"),
    ("die Auskunft", "n.", "问讯处"), ("der Schalter", "n.", "售票窗口"),
    ("günstig", "adj.", "便宜的；有利的"), ("die Rückfahrkarte", "n.", "往返票"),
]


def vocabulary_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "第一课 Reisen"
    ws.append(["Deutsch", "Wortart", "中文意思"])
    for i in range(240):
        ws.append(VOCABULARY[i % len(VOCABULARY)])
    ws.column_dimensions["A"].width = 24
    wb.save(path("vocabulary.xlsx"))


def sentences_xlsx():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Sätze"
    for i in range(1, 21):
        ws.append(["Satz Nummer %d ist schön." % i, "第%d句很美。" % i])
    wb.save(path("sentences20.xlsx"))


def words_xls():
    import xlwt
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Wörter")
    for r, w in enumerate(WORDS):
        for c, v in enumerate(w):
            ws.write(r, c, v)
    ws2 = wb.add_sheet("Gemischt")
    ws2.write(0, 0, "zweiundvierzig")
    ws2.write(0, 2, 42)
    ws2.write(1, 0, "Datum")
    date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    ws2.write(1, 2, datetime.date(2024, 3, 5), date_style)
    ws2.write(2, 0, "Lücke")
    ws2.write(2, 2, "空缺")
    ws2.write(3, 0, "richtig")
    ws2.write(3, 2, True)
    ws2.write(4, 0, "Summe")
    ws2.write(4, 2, xlwt.Formula("1+1"))
    wb.add_sheet("Leer")
    wb.save(path("words.xls"))


def xlsxwriter_xlsx():
    """The same kinds of cells as written by XlsxWriter: shared strings from the start,
    formulas with their cached results, rich strings, dates by their number format."""
    import xlsxwriter
    wb = xlsxwriter.Workbook(path("xlsxwriter.xlsx"))
    ws = wb.add_worksheet("Vokabeln")
    bold = wb.add_format({"bold": True})
    date = wb.add_format({"num_format": "yyyy-mm-dd"})
    ws.write_row(0, 0, ["Deutsch", "Wortart", "Chinesisch"])
    ws.write_row(1, 0, ["richtig", "adj."])
    ws.write_boolean(1, 2, False)
    ws.write_row(2, 0, ["zweiundvierzig", "num.", 42])
    ws.write_string(3, 0, "Datum")
    ws.write_datetime(3, 2, datetime.datetime(2024, 3, 5), date)
    ws.write_string(4, 0, "Lücke")                      # B5 missing
    ws.write_string(4, 2, "空缺")
    ws.write_string(5, 0, "Summe")
    ws.write_formula(5, 2, "=40+2", None, 42)           # cached result 42
    ws.write_rich_string(6, 0, bold, "Straßen", "bahn")
    ws.write_string(6, 2, "有轨电车")
    ws.write_row(7, 0, [LONG, "n.", "很长"])
    wb.close()


def broken_files():
    with open(path("words40.xlsx"), "rb") as f:
        data = f.read()
    with open(path("truncated.xlsx"), "wb") as f:
        f.write(data[: len(data) // 2])
    with open(path("words.xls"), "rb") as f:
        data = f.read()
    with open(path("truncated.xls"), "wb") as f:
        f.write(data[: len(data) // 3])
    open(path("empty.xlsx"), "wb").close()
    with open(path("text.xls"), "w", encoding="utf-8") as f:
        f.write("Das ist keine Arbeitsmappe.\n")
    with zipfile.ZipFile(path("noworkbook.xlsx"), "w") as z:
        z.writestr("readme.txt", "kein Arbeitsbuch")
    damaged_entries()


def damaged_entries():
    """words40.xlsx with its workbook part stored: once with a byte of it changed (the
    checksum no longer matches), once with the directory claiming 2 GB for it."""
    with zipfile.ZipFile(path("words40.xlsx")) as z:
        parts = [(n, z.read(n)) for n in z.namelist()]
    for name in ("badcrc.xlsx", "liar.xlsx"):
        with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
            for n, b in parts:
                z.writestr(n, b, zipfile.ZIP_STORED if n == "xl/workbook.xml" else zipfile.ZIP_DEFLATED)
    with open(path("badcrc.xlsx"), "r+b") as f:
        data = bytearray(f.read())
        at = data.index(b"<sheets>") + 1
        data[at] = ord("S") if data[at] != ord("S") else ord("s")
        f.seek(0)
        f.write(data)
    with open(path("liar.xlsx"), "r+b") as f:
        data = bytearray(f.read())
        name = b"xl/workbook.xml"
        at = 0
        while True:  # its central directory record
            at = data.index(b"PK\x01\x02", at)
            length = int.from_bytes(data[at + 28:at + 30], "little")
            if data[at + 46:at + 46 + length] == name:
                break
            at += 4
        data[at + 24:at + 28] = (0x7FFFFFFF).to_bytes(4, "little")
        f.seek(0)
        f.write(data)


def text_tables():
    rows = [("Apfel", "n.", "苹果"), ("Birne", "n.", "梨")]
    with open(path("bom.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + "\r\n".join(",".join(r) for r in rows).encode("utf-8"))
    with open(path("semicolon.csv"), "wb") as f:
        f.write("\n".join(";".join(r) for r in rows + [("Käse, alt", "n.", "奶酪")]).encode("utf-8"))
    with open(path("quoted.csv"), "wb") as f:
        f.write('"Zeile\neins","n.","第一行, 有逗号"\n"Sag ""Hallo""",v.,说你好\n'.encode("utf-8"))
    with open(path("gb18030.csv"), "wb") as f:
        f.write("\n".join(",".join(r) for r in rows).encode("gb18030"))
    with open(path("utf16.tsv"), "wb") as f:
        f.write("\n".join("\t".join(r) for r in rows).encode("utf-16"))


def big(n):
    import xlwt
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Wörter"
    ws.append(["Deutsch", "Wortart", "Chinesisch"])
    for i in range(1, n):
        ws.append(["Großstadtwort%d" % i, "n.", "大城市的词%d" % i])
    wb.save(path("big.xlsx"))
    to_shared_strings(path("big.xlsx"))
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Wörter")
    for c, v in enumerate(["Deutsch", "Wortart", "Chinesisch"]):
        ws.write(0, c, v)
    for i in range(1, n):
        for c, v in enumerate(["Großstadtwort%d" % i, "n.", "大城市的词%d" % i]):
            ws.write(i, c, v)
    wb.save(path("big.xls"))


if BIG:
    big(BIG)
    sys.exit(0)
words40_xlsx()
mixed_xlsx()
unstorable_xlsx()
sentences_xlsx()
vocabulary_xlsx()
words_xls()
xlsxwriter_xlsx()
broken_files()
text_tables()
