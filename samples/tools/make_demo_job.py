#!/usr/bin/env python3
"""Writes the bundled demo job (jobs/demo_board/job.json) and the checklist library job
(jobs/library/job.json). Deterministic: the same files on every run."""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
JOBS = os.path.join(HERE, "..", "jobs")

W, H = 160.0, 100.0  # board size in mm

LAYERS = [
    ("sst", "silk_screen", "top"), ("spt", "solder_paste", "top"), ("smt", "solder_mask", "top"),
    ("top", "signal", "top"), ("gnd2", "power_ground", "inner"), ("sig3", "signal", "inner"),
    ("sig4", "signal", "inner"), ("pwr5", "power_ground", "inner"), ("bot", "signal", "bottom"),
    ("smb", "solder_mask", "bottom"), ("spb", "solder_paste", "bottom"), ("ssb", "silk_screen", "bottom"),
    ("drill", "drill", "none"), ("rout", "rout", "none"),
]
LAYER_INDEX = {name: i for i, (name, _, _) in enumerate(LAYERS)}

# checklist -> actions -> categories with (layers, count, nominal value, red limit, yellow limit)
CHECKLISTS = [
    ("signal_checks", "Signal Layer Checks", True, [
        ("signal_layer_checks", "Signal Layer Checks", "erf_signal", [
            ("p2p", "Pad to Pad Spacing", ["top", "sig3", "sig4", "bot"], 40, 0.150, 0.075, 0.100),
            ("p2l", "Pad to Line Spacing", ["top", "sig3", "sig4", "bot"], 35, 0.140, 0.075, 0.100),
            ("l2l", "Line to Line Spacing", ["top", "sig3", "sig4", "bot"], 30, 0.130, 0.075, 0.100),
            ("ar", "Annular Ring", ["top", "bot"], 25, 0.120, 0.050, 0.075),
            ("line_width", "Line Width", ["top", "sig3", "sig4", "bot"], 20, 0.120, 0.075, 0.090),
        ]),
        ("power_ground_checks", "Power/Ground Checks", "erf_pg", [
            ("thermal_spoke", "Thermal Spoke Width", ["gnd2", "pwr5"], 20, 0.250, 0.150, 0.200),
            ("clearance", "Drill to Plane Clearance", ["gnd2", "pwr5"], 20, 0.300, 0.200, 0.250),
        ]),
    ]),
    ("mask_checks", "Solder Mask Checks", True, [
        ("solder_mask_checks", "Solder Mask Checks", "erf_mask", [
            ("sm_clearance", "Mask Clearance", ["smt", "smb"], 30, 0.060, 0.025, 0.040),
            ("sm_sliver", "Mask Sliver", ["smt", "smb"], 20, 0.100, 0.050, 0.075),
            ("sm_coverage", "Line Coverage", ["smt", "smb"], 15, 0.050, 0.020, 0.035),
        ]),
        ("silk_screen_checks", "Silk Screen Checks", "erf_silk", [
            ("silk_to_pad", "Silk to Pad Spacing", ["sst", "ssb"], 25, 0.150, 0.050, 0.100),
            ("silk_line_width", "Silk Line Width", ["sst", "ssb"], 10, 0.150, 0.100, 0.120),
        ]),
    ]),
    ("drill_checks", "Drill Checks", True, [
        ("drill_checks", "Drill Checks", "erf_drill", [
            ("hole_size", "Drill Hole Size", ["drill"], 25, 0.300, 0.150, 0.200),
            ("hole_to_copper", "Drill to Copper", ["drill"], 25, 0.250, 0.150, 0.200),
            ("hole_spacing", "Hole to Hole Spacing", ["drill"], 15, 0.400, 0.250, 0.300),
        ]),
        ("rout_checks", "Rout Checks", "erf_rout", [
            ("copper_to_rout", "Copper to Rout", ["rout"], 15, 0.400, 0.200, 0.300),
        ]),
    ]),
    ("assembly_checks", "Assembly Checks", True, [
        ("component_placement", "Component Placement", "erf_assembly", [
            ("comp_to_comp", "Component to Component", ["top", "bot"], 30, 0.500, 0.200, 0.300),
            ("comp_to_edge", "Component to Board Edge", ["top", "bot"], 15, 1.000, 0.500, 0.750),
            ("fiducials", "Fiducial Clearance", ["top"], 6, 1.000, 0.500, 0.750),
        ]),
        ("paste_checks", "Paste Checks", "erf_paste", [
            ("paste_to_pad", "Paste to Pad Ratio", ["spt", "spb"], 20, 0.900, 0.700, 0.800),
        ]),
    ]),
    ("fabrication_checks", "Fabrication Checks", False, [
        ("board_handling", "Board Handling", "", [
            ("copper_to_edge", "Copper to Board Edge", ["top", "bot"], 15, 0.300, 0.150, 0.200),
            ("tooling_holes", "Tooling Hole Clearance", ["drill"], 4, 3.000, 1.500, 2.000),
        ]),
        ("process_setup", "Process Setup", "", [
            ("copper_balance", "Copper Balance", ["top", "bot"], 8, 0.700, 0.400, 0.500),
            ("etch_compensation", "Etch Compensation", ["top", "bot"], 10, 0.030, 0.010, 0.020),
        ]),
        ("quality_checks", "Quality Checks", "", [
            ("acid_traps", "Acid Traps", ["top", "bot"], 12, 90.0, 45.0, 60.0),
            ("starved_thermals", "Starved Thermals", ["gnd2", "pwr5"], 8, 2.0, 1.0, 1.5),
        ]),
    ]),
    ("compare_checks", "Layer Compare", False, [
        ("layer_compare", "Layer Compare", "", [
            ("added_features", "Added Features", ["top", "bot"], 10, 0.0, 1.0, 0.5),
            ("removed_features", "Removed Features", ["top", "bot"], 8, 0.0, 1.0, 0.5),
        ]),
    ]),
    ("netlist_checks", "Netlist Analysis", False, [
        ("netlist_compare", "Netlist Compare", "", [
            ("shorted_nets", "Shorted Nets", ["top", "bot"], 4, 0.0, 1.0, 0.5),
            ("broken_nets", "Broken Nets", ["top", "sig3", "bot"], 6, 0.0, 1.0, 0.5),
        ]),
    ]),
    ("assembly_merge", "Assembly Merge", False, [
        ("bom_merge", "BOM Merge", "", [
            ("missing_parts", "Missing BOM Parts", ["top", "bot"], 5, 0.0, 1.0, 0.5),
            ("package_mismatch", "Package Mismatch", ["top", "bot"], 5, 0.0, 1.0, 0.5),
        ]),
    ]),
]


def severity(value, red, yellow, smaller_is_worse):
    if smaller_is_worse:
        return 0 if value < red else 1 if value < yellow else 2
    return 0 if value > red else 1 if value > yellow else 2


def measurements(rng, layers, count, nominal, red, yellow, positions=None):
    """Results on the given layers, each at a feature of its layer when `positions` names them."""
    smaller_is_worse = red < nominal
    out = []
    for _ in range(count):
        if smaller_is_worse:
            value = round(rng.uniform(red * 0.6, nominal * 1.1), 4)
        else:
            value = round(rng.uniform(0.0, red * 1.4), 4)
        name = rng.choice(layers)
        spots = positions.get(name) if positions else None
        if spots:
            x, y = rng.choice(spots)
            x, y = x + rng.uniform(-0.2, 0.2), y + rng.uniform(-0.2, 0.2)
        else:
            x, y = rng.uniform(2, W - 2), rng.uniform(2, H - 2)
        out.append([value, severity(value, red, yellow, smaller_is_worse), round(x, 3), round(y, 3),
                    LAYER_INDEX[name]])
    return out


def rect(x, y, w, h):
    return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]


# Package -> pads relative to the component centre: (dx, dy, width, height, round).
def package_pads(package):
    if package in ("0402", "0603"):
        gap, w, h = (0.5, 0.6, 0.6) if package == "0402" else (0.8, 0.9, 0.9)
        return [(-gap, 0, w, h, False), (gap, 0, w, h, False)]
    if package == "SOT23":
        return [(-0.95, -1.1, 0.6, 0.8, False), (0.95, -1.1, 0.6, 0.8, False), (0, 1.1, 0.6, 0.8, False)]
    if package == "SOIC8":
        return [(-1.905 + 1.27 * i, side * 2.7, 0.6, 1.5, False) for side in (-1, 1) for i in range(4)]
    if package == "QFN32":
        pads = []
        for i in range(8):
            o = -1.75 + 0.5 * i
            pads += [(o, -2.4, 0.28, 0.8, False), (o, 2.4, 0.28, 0.8, False),
                     (-2.4, o, 0.8, 0.28, False), (2.4, o, 0.8, 0.28, False)]
        return pads + [(0, 0, 3.2, 3.2, False)]
    if package == "BGA256":
        return [(-3.75 + 0.5 * c, -3.75 + 0.5 * r, 0.3, 0.3, True) for r in range(16) for c in range(16)]
    return [(0, 0, 1.0, 1.0, True)]


def body_size(package):
    return {"0402": (1.6, 0.8), "0603": (2.4, 1.2), "SOT23": (3.0, 3.0), "SOIC8": (5.0, 6.6),
            "QFN32": (5.4, 5.4), "BGA256": (8.6, 8.6)}.get(package, (2, 2))


class Board:
    """Pads, tracks and drills per layer; feature numbers count pads first, then tracks."""

    def __init__(self):
        self.pads = {name: [] for name, _, _ in LAYERS}
        self.tracks = {name: [] for name, _, _ in LAYERS}
        self.frozen_pads = {}

    def pad(self, layer, x, y, w, h, rnd):
        self.pads[layer].append([round(x, 3), round(y, 3), w, h, rnd])
        return (layer, len(self.pads[layer]) - 1)

    def track(self, layer, a, b, width):
        self.tracks[layer].append([round(a[0], 3), round(a[1], 3), round(b[0], 3), round(b[1], 3), width])
        return (layer, -len(self.tracks[layer]))  # numbered once the pads are complete

    def number(self, feature):
        layer, n = feature
        return n if n >= 0 else len(self.pads[layer]) + (-n - 1)

    def positions(self, layer):
        out = [(p[0], p[1]) for p in self.pads[layer]]
        out += [((t[0] + t[2]) / 2, (t[1] + t[3]) / 2) for t in self.tracks[layer]]
        return out


def place_components(rng, board, components):
    """Copper, mask and paste pads of every component and its silk outline; pads by component."""
    by_component = []
    for c in components:
        x0, y0 = c["position"]
        top = c["side"] != "bottom"
        cu, mask, paste, silk = ("top", "smt", "spt", "sst") if top else ("bot", "smb", "spb", "ssb")
        turn = c["rotation"] in (90, 270)
        pads = []
        for dx, dy, w, h, rnd in package_pads(c["package"]):
            if turn:
                dx, dy, w, h = dy, dx, h, w
            pads.append((board.pad(cu, x0 + dx, y0 + dy, w, h, rnd), (x0 + dx, y0 + dy)))
            board.pad(mask, x0 + dx, y0 + dy, round(w + 0.1, 3), round(h + 0.1, 3), rnd)
            board.pad(paste, x0 + dx, y0 + dy, w, h, rnd)
        bw, bh = body_size(c["package"])
        if turn:
            bw, bh = bh, bw
        corners = [(x0 - bw / 2, y0 - bh / 2), (x0 + bw / 2, y0 - bh / 2), (x0 + bw / 2, y0 + bh / 2),
                   (x0 - bw / 2, y0 + bh / 2)]
        for i in range(4):
            board.track(silk, corners[i], corners[(i + 1) % 4], 0.12)
        by_component.append((cu, pads))
    return by_component


def route(board, layer, a, b, width, skip=None):
    """An L-shaped route from a to b; the segment numbered `skip` (0 or 1) is left out."""
    corner = (b[0], a[1])
    out = []
    for i, (p, q) in enumerate(((a, corner), (corner, b))):
        if i != skip:
            out.append(board.track(layer, p, q, width))
    return out


def components_and_nets(rng):
    packages = ["SOIC8", "QFN32", "0603", "0603", "0402", "0402", "BGA256", "SOT23", "SOIC8"]
    components = []
    used = []
    for i in range(30):
        prefix, pkg = rng.choice("RCUQ"), rng.choice(packages)
        for _ in range(200):  # a free place for the body
            x, y = round(rng.uniform(8, W - 8), 2), round(rng.uniform(8, H - 8), 2)
            if all(abs(x - ux) > 11 or abs(y - uy) > 11 for ux, uy in used):
                break
        used.append((x, y))
        components.append({"refdes": f"{prefix}{i}", "package": pkg, "partNumber": f"PN-{pkg}-{i % 5}",
                           "type": "smd" if pkg != "BGA256" else "bga", "position": [x, y],
                           "rotation": rng.choice([0, 90, 180, 270]), "side": rng.choice(["top", "top", "bottom"])})
    return components


def build_board(rng, components):
    board = Board()
    pads = place_components(rng, board, components)
    nets = []
    # Nets join a pad of one component to a pad of another; across the sides through a via.
    for i in range(40):
        (la, pa), (lb, pb) = rng.sample(pads, 2)
        (fa, a), (fb, b) = rng.choice(pa), rng.choice(pb)
        features = [fa, fb]
        inner = rng.sample(["sig3", "sig4"], 1)
        if la == lb:
            features += route(board, la, a, b, 0.2, skip=0 if i in BROKEN else None)
        else:
            v = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
            features += [board.pad("drill", v[0], v[1], 0.3, 0.3, True), board.pad("top", v[0], v[1], 0.6, 0.6, True),
                         board.pad("bot", v[0], v[1], 0.6, 0.6, True)]
            features += route(board, la, a, v, 0.2, skip=0 if i in BROKEN else None) + route(board, lb, v, b, 0.2)
        nets.append({"name": f"NET_{i:03d}", "layers": sorted({la, lb} | set(inner)), "points": [list(a), list(b)],
                     "features": features})
    nets += [{"name": "GND", "layers": ["gnd2"], "points": [[5, 5], [155, 95]], "features": []},
             {"name": "VCC", "layers": ["pwr5"], "points": [[5, 95], [155, 5]], "features": []}]
    # The shorts: a sliver of copper from the first pad of one net to the first pad of the other.
    shorts = []
    for x, y in SHORTS:
        a, b = nets[x]["points"][0], nets[y]["points"][0]
        layer = "top"
        shorts.append(board.track(layer, a, b, 0.1))
        nets[x]["features"].append(shorts[-1])
    for n in nets:
        n["features"] = [[layer, board.number((layer, k))] for layer, k in n["features"]]
    return board, nets, shorts


def demo_job():
    rng = random.Random(20261226)
    components = components_and_nets(rng)
    board, nets, shorts = build_board(rng, components)
    layers = []
    for n, t, s in LAYERS:
        layer = {"name": n, "type": t, "side": s, "context": "board", "features": [],
                 "pads": board.pads[n], "tracks": board.tracks[n]}
        if t == "power_ground":
            layer["features"] = [rect(1, 1, W - 2, H - 2)]
        if t == "rout":
            layer["tracks"] = [[0, 0, W, 0, 0.2], [W, 0, W, H, 0.2], [W, H, 0, H, 0.2], [0, H, 0, 0, 0.2]]
        layers.append(layer)
    positions = {n: board.positions(n) for n, _, _ in LAYERS}
    positions["rout"] = [(rng.uniform(1, W - 1), rng.choice([0.5, H - 0.5])) for _ in range(20)]
    positions["gnd2"] = positions["pwr5"] = positions["drill"]
    positions["sig3"] = positions["sig4"] = positions["top"]
    checklists = []
    for chk_name, chk_title, run_menu, actions in CHECKLISTS:
        acts = []
        for act_name, act_title, erf, cats in actions:
            acts.append({
                "name": act_name, "title": act_title, "erfModel": erf,
                "params": {"pp_layer": ".type=signal|power_ground", "pp_tests": "Spacing\\;Drill"} if erf else {},
                "runStatus": 3, "duration": round(rng.uniform(0.5, 12.0), 2),
                "categories": [{"name": c, "title": t,
                                "meas": net_results(c, nets, shorts, board) or
                                measurements(rng, l, n, nom, red, yel, positions)}
                               for c, t, l, n, nom, red, yel in cats],
            })
        checklists.append({"name": chk_name, "title": chk_title, "runMenu": run_menu, "actions": acts})
    return {"name": "demo_board", "steps": [{
        "name": "pcb", "profile": rect(0, 0, W, H), "processDirections": 2,
        "layers": layers, "nets": nets, "components": components, "checklists": checklists,
        "designFlags": ["microvia"],
        "runResults": dict({"quick_checks": quick_results(random.Random(7)),
                            "drill_checks": rerun_results("drill_checks", random.Random(11))},
                           **supplier_results(random.Random(13))),
        **assembly_merge_data(components, random.Random(11))}]}


def assembly_merge_data(components, rng):
    """Two BOMs to merge and the parts library: the BOMs change some part numbers, leave some
    components out, mark some not populated and list a part that is not on the board; the library
    lacks some part numbers and gives another package for some."""
    def bom_lines(changed, left_out, not_populated):
        lines = []
        for i, c in enumerate(components):
            if i in left_out:
                continue
            pn = c["partNumber"] + ("-B" if i in changed else "")
            lines.append([c["refdes"], pn, i not in not_populated])
        return lines
    indexes = range(len(components))
    rev_a = bom_lines(set(rng.sample(indexes, 3)), set(rng.sample(indexes, 2)), set(rng.sample(indexes, 2)))
    rev_b = bom_lines(set(rng.sample(indexes, 5)), set(rng.sample(indexes, 3)), set(rng.sample(indexes, 1)))
    rev_b.append(["X99", "PN-CONN-1", True])
    part_numbers = sorted({c["partNumber"]: c["package"] for c in components}.items())
    library = {pn: (pkg if rng.random() > 0.2 else pkg + "_ALT") for pn, pkg in part_numbers if rng.random() > 0.15}
    return {"boms": [{"name": "bom_rev_a", "lines": rev_a}, {"name": "bom_rev_b", "lines": rev_b}],
            "partsLibrary": library}


# Nets of the netlist analysis's results: shorted pairs and broken nets.
SHORTS = [(3, 4), (10, 11), (15, 16), (20, 21)]
BROKEN = [7, 12, 17, 22, 27, 32]


def net_results(category, nets, shorts, board):
    """The netlist analysis's results, one per shorted pair and per broken net."""
    if category == "shorted_nets":
        out = []
        for (x, y), short in zip(SHORTS, shorts):
            a = nets[x]["points"][0]
            text = "Shorted Nets: %s %s\nShorted Features in Layer top: %d(f)." % (
                nets[x]["name"], nets[y]["name"], board.number(short) + 1)
            out.append([0.0, 0, round(a[0], 3), round(a[1], 3), LAYER_INDEX["top"], 0,
                        {"kind": 0, "cad": [x, y], "current": [x], "text": text}])
        return out
    if category == "broken_nets":
        out = []
        for i in BROKEN:
            n = nets[i]
            layer, feature = n["features"][-1]
            b = n["points"][1]
            text = "Broken Net %s in Layer %s Feature divided %d." % (n["name"], layer, feature + 1)
            out.append([0.0, 0, round(b[0], 3), round(b[1], 3), LAYER_INDEX[layer], 0,
                        {"kind": 1, "cad": [i], "current": [i], "text": text}])
        return out
    return None


def design_centre(folder):
    """A design centre's checklist folder: checklib/<name>/checklist.json and its time-stamp files."""
    chk = {"name": "dc_mask_checks", "title": "Design Centre Mask Checks", "actions": [
        {"name": "solder_mask_checks", "title": "Solder Mask Checks", "erfModel": "erf_mask",
         "erfModels": ["erf_mask"], "params": {"pp_side": "Top;Bottom"}}]}
    base = os.path.join(folder, "checklib", chk["name"])
    os.makedirs(os.path.join(base, "actions", "1", "def"), exist_ok=True)
    with open(os.path.join(base, "checklist.json"), "w") as f:
        json.dump(chk, f, indent=1)
        f.write("\n")
    with open(os.path.join(base, "actions", "1", "def", "hdr_p"), "w") as f:
        f.write("solder_mask_checks\n")


# A library-only checklist and the results the demo job holds for it, made current by a run.
QUICK_ACTIONS = [
    ("quick_spacing", "Quick Spacing", ["erf_quick", "erf_quick_fine"], [
        ("quick_p2p", "Quick Pad to Pad", ["top", "bot"], 6, 0.150, 0.075, 0.100)]),
    ("quick_drill", "Quick Drill", ["erf_quick"], [
        ("quick_hole", "Quick Hole Size", ["drill"], 4, 0.300, 0.150, 0.200)]),
]


def quick_results(rng):
    return [{"name": a, "title": t, "erfModel": erfs[0], "runStatus": 3 if i == 0 else 5,
             "duration": round(rng.uniform(0.5, 3.0), 2),
             "categories": [{"name": c, "title": ct, "meas": measurements(rng, l, n, nom, red, yel)}
                            for c, ct, l, n, nom, red, yel in cats]}
            for i, (a, t, erfs, cats) in enumerate(QUICK_ACTIONS)]


def action_results(rng, actions, failed):
    return [{"name": a, "title": t, "erfModel": e, "runStatus": 5 if a in failed else 3,
             "duration": round(rng.uniform(0.5, 6.0), 2),
             "categories": [{"name": c, "title": ct, "meas": measurements(rng, l, n, nom, red, yel)}
                            for c, ct, l, n, nom, red, yel in cats]}
            for a, t, e, cats in actions]


def rerun_results(checklist, rng):
    """What a new run of a step checklist finds: fresh results, its last action failed."""
    actions = next(acts for name, _, _, acts in CHECKLISTS if name == checklist)
    return action_results(rng, actions, {actions[-1][0]})


# The supplier checklists that runs of the install tree's suppliers make (misc/host_config.ini).
SUPPLIER_ACTIONS = {
    "kex_fabrikon": [
        ("kex_spacing", "Supplier Spacing", "", [
            ("kex_p2p", "Supplier Pad to Pad", ["top", "bot"], 12, 0.150, 0.090, 0.110)]),
        ("kex_drill", "Supplier Drill", "", [
            ("kex_hole", "Supplier Hole Size", ["drill"], 8, 0.300, 0.200, 0.250)])],
    "kex_circuitra": [
        ("kex_spacing", "Supplier Spacing", "", [
            ("kex_l2l", "Supplier Line to Line", ["top", "sig3", "bot"], 10, 0.100, 0.060, 0.080)]),
        ("kex_mask", "Supplier Mask", "", [
            ("kex_sm_clearance", "Supplier Mask Clearance", ["smt", "smb"], 6, 0.060, 0.030, 0.045)])],
    "kex_nordlam": [
        ("kex_flex", "Supplier Flex Checks", "", [
            ("kex_bend", "Bend Area Copper", ["top", "bot"], 5, 0.200, 0.100, 0.150)])],
}


def supplier_results(rng):
    return {name: action_results(rng, acts, {"kex_mask"}) for name, acts in SUPPLIER_ACTIONS.items()}


def quick_checklist():
    return {"name": "quick_checks", "title": "Quick Checks", "runMenu": True, "run": False,
            "actions": [{"name": a, "title": t, "erfModel": erfs[0], "erfModels": erfs,
                         "params": {"pp_layer": "top;bot"}, "categories": []}
                        for a, t, erfs, _ in QUICK_ACTIONS]}


def library_job():
    checklists = [{"name": name, "title": title, "runMenu": run_menu, "run": False,
                   "actions": [{"name": a, "title": t, "erfModel": e, "categories": []} for a, t, e, _ in acts]}
                  for name, title, run_menu, acts in CHECKLISTS] + [quick_checklist()]
    return {"name": "library", "library": True, "steps": [{"name": "checklib", "layers": [], "checklists": checklists}]}


def write(folder, job):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "job.json"), "w") as f:
        json.dump(job, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    write(os.path.join(JOBS, "demo_board"), demo_job())
    write(os.path.join(JOBS, "library"), library_job())
    design_centre(os.path.join(HERE, "..", "install", "design_centres", "demo_dc"))
