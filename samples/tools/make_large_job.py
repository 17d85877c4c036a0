#!/usr/bin/env python3
"""Writes a large synthetic job for benchmarks: the demo board's layers and checklists, with the
measurements scaled so that the job holds about N of them, spread over every checklist, action
and category (so over every assessment area).

    make_large_job.py N OUT_FOLDER
"""
import os
import random
import sys

from make_demo_job import CHECKLISTS, LAYER_INDEX, LAYERS, H, W, severity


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
        f.write('"layers":[%s],' % ",".join('{"name":"%s","type":"%s","side":"%s"}' % l for l in LAYERS))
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
                        rows.append("[%.4f,%d,%.3f,%.3f,%d]" % (value, severity(value, red, yellow, smaller_is_worse),
                                                                  rng.uniform(2, W - 2), rng.uniform(2, H - 2),
                                                                  rng.choice(ids)))
                    f.write(",".join(rows))
                    f.write("]}")
                f.write("]}")
            f.write("]}")
        f.write("]}]}\n")


if __name__ == "__main__":
    main()
