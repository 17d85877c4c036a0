#!/usr/bin/env python3
"""Parses an HTML report with html5lib's strict parser, as a conformance check, and prints what the
tests check as JSON:
{"title", "scripts", "elements": [tag, ...], "headers": [...], "rows": [[cell text, ...], ...],
 "cellClasses": [[class or null, ...], ...], "cellStyles": [[style or null, ...], ...], "images": [src, ...], "alts": [alt or null, ...], "imageSizes": [[width, height] as given, ...],
 "block": the text of the page's text block, "text": the text of the page}.
A parse error ends it with status 1 and the error, with its line and column, on stderr."""
import json
import sys

import html5lib

parser = html5lib.HTMLParser(strict=True, tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
with open(sys.argv[1], "rb") as f:
    try:
        doc = parser.parse(f)
    except html5lib.html5parser.ParseError as error:
        where = parser.errors[-1][0] if parser.errors else ("?", "?")
        sys.exit("%s:%s:%s: %s" % (sys.argv[1], where[0], where[1], error))


def text(node):
    return "".join(node.itertext())


rows = doc.findall(".//tbody/tr")
out = {
    "title": text(doc.find(".//title")) if doc.find(".//title") is not None else None,
    "scripts": len(doc.findall(".//script")),
    "elements": sorted({e.tag for e in doc.iter() if isinstance(e.tag, str)}),
    "headers": [text(th) for th in doc.findall(".//thead//th")],
    "rows": [[text(td) for td in tr.findall("td")] for tr in rows],
    "cellClasses": [[td.get("class") for td in tr.findall("td")] for tr in rows],
    "cellStyles": [[td.get("style") for td in tr.findall("td")] for tr in rows],
    "images": [img.get("src") for img in doc.findall(".//img")],
    "alts": [img.get("alt") for img in doc.findall(".//img")],
    "imageSizes": [[img.get("width"), img.get("height")] for img in doc.findall(".//img")],
    "block": "".join(text(d) for d in doc.findall(".//div[@class='text']")),
    "text": text(doc),
}
json.dump(out, sys.stdout)
