#!/usr/bin/env python3
"""Reads a workbook back with openpyxl and prints it as JSON for the tool tests.

{"sheets": [{"name", "freeze", "autofilter", "rows": [[{"v", "t", "fill"}, ...], ...],
             "rowHeights": [points or null, ...], "defaultRowHeight", "columnWidths": [characters, ...],
             "page": {"orientation", "fitToPage", "fitToWidth", "fitToHeight", "printTitleRows"},
             "pictures": [{"row", "col", "jpeg", "from": [col, colOff, row, rowOff],
                           "to": [col, colOff, row, rowOff], "cx", "cy", "descr"}]}]}
Rows and columns are 0-based; "t" is openpyxl's data type ("s" text, "n" number, "f" formula);
"fill" is the solid fill colour ("FFRRGGBB") or null; a row height is null where the row takes the
sheet's default. Offsets and sizes are in EMU. Pictures are read from the drawing parts, since
openpyxl reads pictures only with an imaging library.
"""
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.utils import get_column_letter

NS = {
    "main": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "rel": "http://schemas.openxmlformats.org/package/2006/relationships",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
}
R_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
R_EMBED = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"


def rels(archive, part):
    folder, name = posixpath.split(part)
    path = posixpath.join(folder, "_rels", name + ".rels")
    if path not in archive.namelist():
        return {}
    root = ET.fromstring(archive.read(path))
    return {r.get("Id"): posixpath.normpath(posixpath.join(folder, r.get("Target")))
            for r in root.findall("rel:Relationship", NS)}


def place(marker):
    return [int(marker.find("xdr:" + key, NS).text) for key in ("col", "colOff", "row", "rowOff")]


def pictures_by_sheet(path):
    out = {}
    with zipfile.ZipFile(path) as archive:
        book_rels = rels(archive, "xl/workbook.xml")
        book = ET.fromstring(archive.read("xl/workbook.xml"))
        for sheet in book.findall("main:sheets/main:sheet", NS):
            part = book_rels[sheet.get(R_ID)]
            sheet_rels = rels(archive, part)
            found = []
            drawing = ET.fromstring(archive.read(part)).find("main:drawing", NS)
            if drawing is not None:
                drawing_part = sheet_rels[drawing.get(R_ID)]
                drawing_rels = rels(archive, drawing_part)
                root = ET.fromstring(archive.read(drawing_part))
                for anchor in list(root):
                    start = anchor.find("xdr:from", NS)
                    end = anchor.find("xdr:to", NS)
                    blip = anchor.find(".//a:blip", NS)
                    if start is None or end is None or blip is None:
                        continue
                    media = archive.read(drawing_rels[blip.get(R_EMBED)])
                    ext = anchor.find(".//a:ext", NS)
                    name = anchor.find(".//xdr:cNvPr", NS)
                    found.append({"row": int(start.find("xdr:row", NS).text),
                                  "col": int(start.find("xdr:col", NS).text),
                                  "jpeg": media[:2] == b"\xff\xd8",
                                  "from": place(start), "to": place(end),
                                  "cx": int(ext.get("cx")), "cy": int(ext.get("cy")),
                                  "descr": name.get("descr") if name is not None else None})
            out[sheet.get("name")] = found
    return out


def cell_json(cell):
    fill = cell.fill
    colour = fill.fgColor.rgb if fill is not None and fill.patternType == "solid" else None
    return {"v": cell.value, "t": cell.data_type, "fill": colour if isinstance(colour, str) else None}


def main():
    path = sys.argv[1]
    book = openpyxl.load_workbook(path)
    pictures = pictures_by_sheet(path)
    sheets = []
    for ws in book.worksheets:
        rows = [[cell_json(c) for c in row] for row in ws.iter_rows()]
        heights = [ws.row_dimensions[r + 1].height if ws.row_dimensions[r + 1].customHeight else None
                   for r in range(ws.max_row)]
        widths = [ws.column_dimensions[get_column_letter(c + 1)].width for c in range(ws.max_column)]
        setup = ws.page_setup
        page = {"orientation": setup.orientation,
                "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
                # The file format's default for either is 1.
                "fitToWidth": 1 if setup.fitToWidth is None else setup.fitToWidth,
                "fitToHeight": 1 if setup.fitToHeight is None else setup.fitToHeight,
                "printTitleRows": ws.print_title_rows}
        sheets.append({"name": ws.title, "freeze": ws.freeze_panes, "autofilter": ws.auto_filter.ref,
                       "rows": rows, "rowHeights": heights, "defaultRowHeight": ws.sheet_format.defaultRowHeight,
                       "columnWidths": widths, "page": page, "pictures": pictures.get(ws.title, [])})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
