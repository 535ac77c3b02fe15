#!/usr/bin/env python3
"""Writes docs/fairness.md and its plots from what the fairness tool prints:
nothing in the page is typed by hand.

  /usr/bin/python3 -m bench.fairness BUILD_DIR   (about 15 s; needs the
                                                     build's bench/fairness/fairness)"""

import json
import os
import subprocess
import sys
from fractions import Fraction

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

from bench.fairness.check_walk import walk_faults  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DOCS = os.path.join(ROOT, "docs")
DRAWS = 32768
PAIR_POINTS = 20000


def tool(build, *arguments):
    command = [os.path.join(build, "bench", "fairness", "fairness"), *arguments]
    run = subprocess.run(command, capture_output=True, text=True, check=True, timeout=600)
    return run.stdout, " ".join(["fairness", *arguments])


def percent(fraction, digits=3):
    return f"{float(fraction) * 100:.{digits}f} %"


def face_groups(counts):
    """Runs of faces with the same count: [(first, last, count)]."""
    groups = []
    for face, count in enumerate(counts, start=1):
        if groups and groups[-1][2] == count:
            groups[-1][1] = face
        else:
            groups.append([face, face, count])
    return groups


def faces_rows(faces):
    rows = []
    for die in faces["dice"]:
        groups = " · ".join(
            (f"{a}–{b}" if a != b else f"{a}") + f": {c:,}/{DRAWS:,}" for a, b, c in face_groups(die["counts"]))
        bias = Fraction(*die["bias"])
        rows.append(f"| d{die['sides']} | {groups} | "
                    + ("none: every face equally likely |" if bias == 0 else
                       f"{bias.numerator}/{bias.denominator} = {percent(bias)} |"))
    return rows


def plot_faces(faces, path):
    dice = faces["dice"]
    figure, axes = plt.subplots(len(dice), 1, figsize=(8, 2 * len(dice)))
    for axis, die in zip(axes, dice):
        n = die["sides"]
        deviation = [(float(Fraction(c, DRAWS) / Fraction(1, n)) - 1) * 100 for c in die["counts"]]
        axis.bar(range(1, n + 1), deviation, width=1.0 if n > 30 else 0.8, color="#4a6fa5")
        axis.axhline(0, color="black", linewidth=0.6)
        axis.set_ylabel("%", rotation=0, labelpad=10)
        axis.set_title(f"d{n}: each face's chance against 1/{n}", fontsize=9, loc="left")
        axis.tick_params(labelsize=7)
    axes[-1].set_xlabel("face")
    figure.tight_layout()
    figure.savefig(path, dpi=90)
    plt.close(figure)


def plot_pairs(draws, path):
    figure, (whole, zoom) = plt.subplots(1, 2, figsize=(9, 4.5))
    xs, ys = draws[:-1], draws[1:]
    whole.scatter(xs, ys, s=0.3, color="#4a6fa5")
    whole.set_title(f"{len(xs):,} draws against the next, from seed 1", fontsize=9)
    close = [(x, y) for x, y in zip(xs, ys) if x < 400]
    zoom.scatter([p[0] for p in close], [p[1] for p in close], s=4, color="#a54a4a")
    zoom.set_xlim(0, 400)
    zoom.set_title("the same, draws below 400 only", fontsize=9)
    for axis in (whole, zoom):
        axis.set_xlabel("draw")
        axis.set_ylabel("next draw")
        axis.tick_params(labelsize=7)
    figure.tight_layout()
    figure.savefig(path, dpi=90)
    plt.close(figure)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    walk_out, walk_cmd = tool(build, "walk")
    faces_out, faces_cmd = tool(build, "faces")
    chisq_out, chisq_cmd = tool(build, "chisq")
    seeds_out, seeds_cmd = tool(build, "seeds")
    predict_out, predict_cmd = tool(build, "predict")
    pairs_out, _ = tool(build, "pairs", str(PAIR_POINTS + 1))
    walk, faces, chisq, seeds, predict = (json.loads(o) for o in
                                          (walk_out, faces_out, chisq_out, seeds_out, predict_out))
    faults = walk_faults(walk)
    if faults:  # a page is never written from a walk that miscounted
        sys.exit("the walk over the whole period is wrong: " + "; ".join(faults))
    draws = [int(line) for line in pairs_out.split()]

    plot_faces(faces, os.path.join(DOCS, "fairness.png"))
    plot_pairs(draws, os.path.join(DOCS, "fairness-pairs.png"))

    # Successive d6 faces over the whole period, against independent faces.
    d6 = next(d["counts"] for d in faces["dice"] if d["sides"] == 6)
    pair_deviation = max(abs(Fraction(seen) / (Fraction(d6[i // 6] * d6[i % 6], DRAWS * DRAWS) * walk["draws"]) - 1)
                         for i, seen in enumerate(walk["d6_pairs"]))
    per_draw = walk["draws"] // walk["distinct_draws"]
    common_bias = max(Fraction(*d["bias"]) for d in faces["dice"] if d["sides"] <= 100)
    steps = seeds["first_draw_steps"]
    seconds = seeds["seconds"]
    threshold = faces["first_over_one_percent"]
    fair_beyond = faces["fair_beyond"]
    fair_beyond_window = [s for s in fair_beyond if s <= 999]
    bias_999 = Fraction(*next(d["bias"] for d in faces["dice"] if d["sides"] == 999))

    lines = [
        "# Are the dice fair?",
        "",
        "Written by `/usr/bin/python3 -m bench.fairness build` from what "
        "`build/bench/fairness/fairness` prints; every figure below is quoted from that output.",
        "",
        "**In short:** every draw of the generator comes up exactly equally often over its whole cycle. "
        "A die whose side count divides 32,768 (d4, d8, d16, …) is therefore exactly fair; any other die "
        "favours its lowest faces by one draw in 32,768, which for the dice players use is far below "
        f"what any table could notice (at most {percent(common_bias)} for any die up to a d100). "
        f"Past {threshold - 1} sides the lowest faces come up more than 1 % more often than the others, "
        f"up to {percent(bias_999, 1)} for a d999. The generator is simple and predictable: "
        "fine for a game at the table, never for anything a stake depends on.",
        "",
        "## Every draw, over the whole period",
        "",
        f"The generator's state is 32 bits; its multiplier is 1 more than a multiple of 4 and its increment "
        f"odd, so the state visits all {walk['period']:,} values before it repeats. `{walk_cmd}` walks that "
        f"whole cycle once ({walk['seconds']} s on this machine) and counts every 15-bit draw:",
        "",
        f"- the state first came back to its start after **{walk['period']:,}** steps;",
        f"- all **{walk['distinct_draws']:,}** draws occurred, the rarest {walk['fewest']:,} times and the "
        f"commonest {walk['most']:,} times: each exactly 2³² / 2¹⁵ = {per_draw:,} times.",
        "",
        "## Each face's exact chance",
        "",
        f"A die is (draw rem sides) + 1. Of the {DRAWS:,} equally likely draws, every face gets "
        f"32,768 div sides of them and the first 32,768 mod sides faces one more (`{faces_cmd}`):",
        "",
        "| die | draws per face, out of 32,768 | largest bias (most / fewest − 1) |",
        "|---|---|---|",
        *faces_rows(faces),
        "",
        f"The bias first passes 1 % at **{threshold} sides** (1/{DRAWS // threshold}). Beyond that, the dice "
        "that stay exactly fair are those whose side count divides 32,768"
        + (f": within the window's three digits, {', '.join(str(s) for s in fair_beyond_window)}." if fair_beyond_window else "."),
        "",
        "![Each face's chance against 1/n](fairness.png)",
        "",
        "## Sampled through the Roll command",
        "",
        f"`{chisq_cmd}` rolls through the program's own Roll command and compares the totals with the exact "
        "distribution above (Pearson's chi-square; a p-value below 0.01 would be cause for doubt):",
        "",
        "| roll | seed | rolls | chi-square | degrees of freedom | p |",
        "|---|---|---|---|---|---|",
        *(f"| {t['roll']} | {t['seed']} | {t['rolls']:,} | {t['statistic']} | {t['degrees']} | {t['p']} |"
          for t in chisq["tests"]),
        "",
        "## Known weaknesses, measured",
        "",
        "This kind of generator (a linear congruential one) is fast and evenly spread, but each draw follows "
        "from the one before by a fixed rule. What that means here:",
        "",
        f"- **Successive draws are uncorrelated on average:** the lag-1 correlation over the whole period is "
        f"{walk['lag1_correlation']:.2e}. Successive d6 faces are near independent: over the period no pair "
        f"of faces in a row is more than {percent(pair_deviation, 4)} away from its independent chance.",
        "- **Pairs look even, but are not free.** Plotted against the next, the draws fill the square evenly: "
        "the lattice that such generators are known for is hidden, because a draw shows only bits 16 to 30 of "
        "the state. Yet one draw leaves only 2¹⁶ possible states, and each further draw rules most of them out: "
        f"`{predict_cmd}`, for {predict['windows']} windows opened a second apart, found the state after at most "
        f"**{predict['most_draws_to_know_the_state']} draws**, and then told the next 1,000 draws exactly in "
        f"{predict['then_told_1000_draws']} of {predict['windows']}. Whoever sees a few rolls can tell every "
        "roll to come. No table notices, but this generator must never serve anything that needs "
        "unpredictability.",
        "",
        "  ![Each draw against the next](fairness-pairs.png)",
        "",
        "- **The seed is the time in whole seconds.** Two windows opened in the same second roll exactly "
        f"the same dice (`{seeds_cmd}`: the first 1,000 draws of two generators seeded in one second were "
        f"{'identical' if seeds['same_second_alike_for_1000_draws'] else 'NOT identical'}), and Options > ReSeed "
        "within the second the window opened restarts the very same sequence. This is how the program is "
        "meant to behave, and it is kept.",
        "- **Seeds a second apart start alike.** Over one day's "
        f"{seconds:,} seconds, the first draw after seeding moved on from the previous second's by "
        + " or ".join(f"{step} ({count:,} times)" for step, count in steps)
        + f". So the first d6 of a window opened one second later is the previous one's plus 4 or 5 "
        f"(mod 6) in {seeds['first_d6_steps_4_or_5']:,} of {seconds:,} cases. Anyone who knows when the "
        "window opened can tell its first rolls.",
        "",
        "## Regenerating",
        "",
        "```sh",
        "cmake --build build --target fairness fairness_tests",
        "build/bench/fairness/fairness_tests          # the face counts and the chi-square arithmetic",
        "/usr/bin/python3 -m bench.fairness build   # this page and its two plots",
        "```",
        "",
    ]
    with open(os.path.join(DOCS, "fairness.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))
    print("wrote docs/fairness.md, docs/fairness.png and docs/fairness-pairs.png")


if __name__ == "__main__":
    main()
