"""Writes the game's local help pages: help/index.html with the rules in
short and one anchor "fan_NNN" per fan, named as the resource module names
it, in slot order.

    python3 make_help.py FAN_STRINGS_RC OUT_DIR
"""
import html
import os
import re
import sys


def fan_names(rc_path):
    names = {}
    with open(rc_path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*(\d+)\s+"(.*)"\s*$', line)
            if m and 13000 <= int(m.group(1)) < 13128:
                names[int(m.group(1)) - 13000] = m.group(2).replace('""', '"')
    return names


def main(rc_path, out_dir):
    names = fan_names(rc_path)
    os.makedirs(out_dir, exist_ok=True)
    rows = []
    for slot in sorted(names):
        name = names[slot]
        if "%" in name:
            continue  # a format, not a fan
        rows.append('<tr id="fan_%03d"><td class="n">%d</td><td><a name="fan_%03d">%s</a></td></tr>'
                    % (slot, slot, slot, html.escape(name)))
    page = """<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><title>游戏帮助</title>
<style>
body {{ font-family: sans-serif; background: #10231f; color: #f0e8c8; margin: 12px; }}
h1, h2 {{ color: #ecc460; }}
table {{ border-collapse: collapse; }}
td {{ padding: 2px 10px; border-bottom: 1px solid #2f4a40; }}
td.n {{ color: #9c7a3a; text-align: right; }}
tr:target {{ background: #3e7f66; }}
</style></head>
<body>
<h1>游戏帮助</h1>
<h2>和牌</h2>
<p>和牌由四组面子（顺子、刻子或杠）和一对将组成。至少要有一组吃、碰或明杠的牌；
整手牌要有万、条、筒三门，要有刻子或杠（或一张箭牌），还要有幺九牌或字牌。
混牌可以代替任何一张牌。</p>
<h2>算番器</h2>
<p>在算番器里点击手牌中的一张牌，可以从牌表中换成另一张；在手牌上点右键可以吃、碰、杠，
在已组成的牌组上点右键可以拆开。勾选和牌条件后点“计算”，就能看到这手牌的番种和番数。</p>
<h2>番种</h2>
<table>
{rows}
</table>
</body>
</html>
""".format(rows="\n".join(rows))
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2])
