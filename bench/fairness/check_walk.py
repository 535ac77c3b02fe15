#!/usr/bin/env python3
"""What the walk over the generator's whole period must find, whatever the
page says of it: a period of 2^32, every one of the 32,768 draws, each exactly
2^32 / 2^15 = 131,072 times. python3 -m bench.fairness checks these before it
writes the page; run alone, this is the test that the tool still counts right.

  /usr/bin/python3 bench/fairness/check_walk.py FAIRNESS_TOOL   (about 10 s)"""

import json
import subprocess
import sys

PERIOD = 2 ** 32
DRAWS = 2 ** 15


def walk_faults(walk):
    """Each invariant the walk's figures break, as a sentence; none when sound."""
    expected = {"period": PERIOD, "draws": PERIOD, "distinct_draws": DRAWS,
                "fewest": PERIOD // DRAWS, "most": PERIOD // DRAWS}
    return [f"{key} is {walk.get(key)!r}, not {value:,}" for key, value in expected.items()
            if walk.get(key) != value]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    run = subprocess.run([sys.argv[1], "walk"], capture_output=True, text=True, check=True, timeout=600)
    faults = walk_faults(json.loads(run.stdout))
    if faults:
        sys.exit("the walk over the whole period is wrong: " + "; ".join(faults))
    print("the walk over the whole period: period 2^32, each of the 32,768 draws 131,072 times")


if __name__ == "__main__":
    main()
