#!/usr/bin/env python3
"""Parses an HTML report with html5lib and prints what the tests check as JSON:
{"title", "scripts", "elements": [tag, ...], "headers": [...], "rows": [[cell text, ...], ...],
 "images": [src, ...], "text": the text of the page}."""
import json
import sys

import html5lib

with open(sys.argv[1], "rb") as f:
    doc = html5lib.parse(f, treebuilder="etree", namespaceHTMLElements=False)


def text(node):
    return "".join(node.itertext())


out = {
    "title": text(doc.find(".//title")) if doc.find(".//title") is not None else None,
    "scripts": len(doc.findall(".//script")),
    "elements": sorted({e.tag for e in doc.iter() if isinstance(e.tag, str)}),
    "headers": [text(th) for th in doc.findall(".//thead//th")],
    "rows": [[text(td) for td in tr.findall("td")] for tr in doc.findall(".//tbody/tr")],
    "images": [img.get("src") for img in doc.findall(".//img")],
    "text": text(doc),
}
json.dump(out, sys.stdout)
