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


def measurements(rng, layers, count, nominal, red, yellow):
    smaller_is_worse = red < nominal
    out = []
    for _ in range(count):
        if smaller_is_worse:
            value = round(rng.uniform(red * 0.6, nominal * 1.1), 4)
        else:
            value = round(rng.uniform(0.0, red * 1.4), 4)
        layer = LAYER_INDEX[rng.choice(layers)]
        out.append([value, severity(value, red, yellow, smaller_is_worse),
                    round(rng.uniform(2, W - 2), 3), round(rng.uniform(2, H - 2), 3), layer])
    return out


def rect(x, y, w, h):
    return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]


def features(rng, layer_type):
    if layer_type in ("drill",):
        return [rect(rng.uniform(3, W - 3), rng.uniform(3, H - 3), 0.3, 0.3) for _ in range(40)]
    if layer_type in ("signal", "solder_mask", "solder_paste", "silk_screen"):
        return [rect(rng.uniform(3, W - 12), rng.uniform(3, H - 6), rng.uniform(1, 10), rng.uniform(0.2, 2))
                for _ in range(30)]
    if layer_type == "power_ground":
        return [rect(1, 1, W - 2, H - 2)]
    return []


def demo_job():
    rng = random.Random(20261226)
    layers = [{"name": n, "type": t, "side": s, "context": "board", "features": features(rng, t)}
              for n, t, s in LAYERS]
    checklists = []
    for chk_name, chk_title, run_menu, actions in CHECKLISTS:
        acts = []
        for act_name, act_title, erf, cats in actions:
            acts.append({
                "name": act_name, "title": act_title, "erfModel": erf,
                "params": {"pp_layer": ".type=signal|power_ground", "pp_tests": "Spacing\\;Drill"} if erf else {},
                "runStatus": 3, "duration": round(rng.uniform(0.5, 12.0), 2),
                "categories": [{"name": c, "title": t, "meas": measurements(rng, l, n, nom, red, yel)}
                               for c, t, l, n, nom, red, yel in cats],
            })
        checklists.append({"name": chk_name, "title": chk_title, "runMenu": run_menu, "actions": acts})
    nets = [{"name": f"NET_{i:03d}", "layers": rng.sample(["top", "sig3", "sig4", "bot"], 2),
             "points": [[round(rng.uniform(2, W - 2), 2), round(rng.uniform(2, H - 2), 2)] for _ in range(3)]}
            for i in range(40)] + [{"name": "GND", "layers": ["gnd2"], "points": [[5, 5], [155, 95]]},
                                   {"name": "VCC", "layers": ["pwr5"], "points": [[5, 95], [155, 5]]}]
    packages = ["SOIC8", "QFN32", "0603", "0402", "BGA256", "SOT23"]
    components = [{"refdes": f"{p}{i}", "package": pkg, "partNumber": f"PN-{pkg}-{i % 5}",
                   "type": "smd" if pkg != "BGA256" else "bga",
                   "position": [round(rng.uniform(5, W - 5), 2), round(rng.uniform(5, H - 5), 2)],
                   "rotation": rng.choice([0, 90, 180, 270]), "side": rng.choice(["top", "top", "bottom"])}
                  for i, (p, pkg) in enumerate((rng.choice("RCUQ"), rng.choice(packages)) for _ in range(30))]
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
