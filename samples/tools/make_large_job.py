#!/usr/bin/env python3
"""Writes a large synthetic job for benchmarks: the demo board's layers and checklists, with the
measurements scaled so that the job holds about N of them, spread over every checklist, action
and category (so over every assessment area), on a board whose nets, components, part numbers and
packages grow with N as a real board's do (about one net per 100 results, one component per 250,
four components per part number, one package per 40 components). The board viewer draws each
result's features from them, so entity views group the results over thousands of nodes.

    make_large_job.py N OUT_FOLDER
"""
import json
import os
import random
import sys

from make_demo_job import CHECKLISTS, LAYER_INDEX, LAYERS, H, W, Board, place_components, severity


# Reference designator prefix -> component type and the package families it comes in.
PART_KINDS = [
    ("R", "smd", ["0201", "0402", "0603", "0805", "1206"]),
    ("C", "smd", ["0201", "0402", "0603", "0805", "1210", "CASE_B"]),
    ("L", "smd", ["0603", "0805", "IND_4x4", "IND_6x6"]),
    ("D", "smd", ["SOD323", "SOD123", "SMA"]),
    ("Q", "smd", ["SOT23", "SOT223", "DPAK"]),
    ("U", "smd", ["SOIC8", "SOIC16", "TSSOP20", "QFN32", "QFN48", "QFP100"]),
    ("U", "bga", ["BGA256", "BGA484", "BGA676"]),
    ("J", "through_hole", ["HDR2x10", "HDR2x20", "USB_C", "RJ45"]),
]
SIGNAL_LAYERS = ["top", "sig3", "sig4", "bot"]


def board_parts(total, rng):
    """Nets and components in proportion to the number of results."""
    net_count = max(40, total // 100)
    nets = [{"name": "GND", "layers": ["gnd2"], "points": [[5, 5], [W - 5, H - 5]]},
            {"name": "VCC", "layers": ["pwr5"], "points": [[5, H - 5], [W - 5, 5]]}]
    for i in range(net_count - len(nets)):
        x, y = rng.uniform(2, W - 2), rng.uniform(2, H - 2)
        nets.append({"name": "NET_%05d" % i, "layers": rng.sample(SIGNAL_LAYERS, 2),
                     "points": [[round(x, 2), round(y, 2)],
                                [round(min(W - 2, x + rng.uniform(0, 20)), 2), round(y, 2)]]})
    component_count = max(30, total // 250)
    # Sizes of each family: a few variants per package family, so packages grow with the board.
    variants = max(1, -(-component_count // (40 * sum(len(p) for _, _, p in PART_KINDS))))
    part_numbers = {}
    components = []
    counters = {}
    for _ in range(component_count):
        prefix, kind, families = rng.choice(PART_KINDS)
        package = rng.choice(families)
        if variants > 1:
            package = "%s_V%d" % (package, rng.randrange(variants))
        pns = part_numbers.setdefault(package, [])
        if not pns or rng.random() < 0.25:
            pns.append("PN-%s-%d" % (package, len(pns)))
        counters[prefix] = counters.get(prefix, 0) + 1
        components.append({"refdes": "%s%d" % (prefix, counters[prefix]), "package": package,
                           "partNumber": rng.choice(pns), "type": kind,
                           "position": [round(rng.uniform(5, W - 5), 2), round(rng.uniform(5, H - 5), 2)],
                           "rotation": rng.choice([0, 90, 180, 270]),
                           "side": rng.choice(["top", "top", "bottom"])})
    return nets, components


def board_geometry(nets, components, rng):
    """Pads of the components, a track per net between its points; feature positions per layer index."""
    board = Board()
    place_components(rng, board, components)
    for net in nets:
        layer = net["layers"][0]
        if len(net["points"]) < 2 or layer not in ("top", "sig3", "sig4", "bot"):
            net["features"] = []
            continue
        a, b = net["points"][0], net["points"][1]
        net["features"] = [[layer, len(board.pads[layer]) + len(board.tracks[layer])]]
        board.track(layer, a, b, 0.15)
    # Results on a layer without features of its own sit at the drills or the top copper.
    spots = {n: board.positions(n) for n, _, _ in LAYERS}
    for name in ("gnd2", "pwr5", "drill", "rout"):
        spots[name] = spots[name] or spots["top"]
    positions = [spots[n] for n, _, _ in LAYERS]
    return board, positions


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    total = int(sys.argv[1])
    out = sys.argv[2]
    rng = random.Random(total)
    base = sum(cat[3] for _, _, _, actions in CHECKLISTS for _, _, _, cats in actions for cat in cats)
    scale = total / base
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "job.json"), "w") as f:
        f.write('{"name":"large_%d","steps":[{"name":"pcb","profile":[[0,0],[%g,0],[%g,%g],[0,%g]],' % (total, W, W, H, H))
        nets, components = board_parts(total, random.Random(total + 1))
        board, positions = board_geometry(nets, components, random.Random(total + 2))
        f.write('"layers":[%s],' % ",".join(
            json.dumps({"name": n, "type": t, "side": s, "pads": board.pads[n], "tracks": board.tracks[n]},
                       separators=(",", ":")) for n, t, s in LAYERS))
        f.write('"nets":%s,"components":%s,' % (json.dumps(nets, separators=(",", ":")),
                                                 json.dumps(components, separators=(",", ":"))))
        f.write('"checklists":[')
        for ci, (chk, title, run_menu, actions) in enumerate(CHECKLISTS):
            f.write('%s{"name":"%s","title":"%s","runMenu":%s,"actions":[' % ("," if ci else "", chk, title,
                                                                             "true" if run_menu else "false"))
            for ai, (act, atitle, erf, cats) in enumerate(actions):
                f.write('%s{"name":"%s","title":"%s","erfModel":"%s","categories":[' % ("," if ai else "", act, atitle, erf))
                for ki, (cat, ctitle, layers, count, nominal, red, yellow) in enumerate(cats):
                    f.write('%s{"name":"%s","title":"%s","meas":[' % ("," if ki else "", cat, ctitle))
                    smaller_is_worse = red < nominal
                    ids = [LAYER_INDEX[l] for l in layers]
                    rows = []
                    for _ in range(max(1, round(count * scale))):
                        value = rng.uniform(red * 0.6, nominal * 1.1) if smaller_is_worse else rng.uniform(0.0, red * 1.4)
                        layer = rng.choice(ids)
                        spots = positions[layer]
                        x, y = rng.choice(spots) if spots else (rng.uniform(2, W - 2), rng.uniform(2, H - 2))
                        rows.append("[%.4f,%d,%.3f,%.3f,%d]" % (value, severity(value, red, yellow, smaller_is_worse),
                                                                  x + rng.uniform(-0.2, 0.2), y + rng.uniform(-0.2, 0.2),
                                                                  layer))
                    f.write(",".join(rows))
                    f.write("]}")
                f.write("]}")
            f.write("]}")
        f.write("]}]}\n")


if __name__ == "__main__":
    main()
