#!/usr/bin/env python3
"""Writes the economy's designer tables from a handful of curve parameters, so the curves can be
re-tuned and re-checked with the economy simulator instead of hand-editing 150 numbers.

    python3 dev-tools/economy_tables.py            # rewrites data/GameSettings/*.json and data/GameData.json
    python3 dev-tools/economy_tables.py --out DIR  # writes a copy below DIR (for economy_sim --data DIR)

Every number is rounded to at most three significant digits (whole numbers below 1000), so each
one reads the same after a trip through a single-precision float.
"""
import argparse
import colorsys
import json
import math
import os

LEVELS = 30          # soldier levels (rows of the price and income tables)
PLAYER_LEVELS = 75   # rows of the player level table

# Soldier income: a level-1 soldier pays FIRST_INCOME every FIRST_INTERVAL seconds; each level earns
# RATE_STEP times the gold per second of the one below (from RATE_STEP_FIRST at level 2 down to
# RATE_STEP_LAST at level 30), so a merge always beats the two soldiers it replaces and frees a spot
# besides. Later levels pay bigger sums less often.
FIRST_INCOME = 1.0
FIRST_INTERVAL = 2.0
INTERVAL_STEP = 0.1      # seconds added per level
RATE_STEP_FIRST = 2.9
RATE_STEP_LAST = 2.1

# Soldier prices: the buy button sells level 1 until the fifteenth type; the gallery sells older
# types. Each level's base price is PRICE_OVER_RATE times the step of its gold per second over the
# level below: dearer per level-1 equivalent (2^L) the higher it is, so buying low and merging stays
# the main road, and each new soldier type takes about PRICE_OVER_RATE times longer than the last.
# Level 1 itself sells for FIRST_PRICE, cheap, so the first minute has a purchase every few seconds;
# the curve of the higher levels starts from UPPER_PRICE_ORIGIN as if level 1 cost that, so the
# gallery's prices (and the buy button's from the fifteenth type on) keep the long game's pace.
FIRST_PRICE = 30.0
UPPER_PRICE_ORIGIN = 150.0
PRICE_OVER_RATE = 1.24

# Player levels: row r (level r + 1) takes EXP_SCALE × (r + 1)² experience, at least EXP_FIRST.
# A merge pays the new level index, and the simulator shows experience per soldier level growing
# with the square of the level, so the player level keeps pace with the best soldier: new levels
# every few minutes at first, and each level's prize stays in step with the income of its time.
EXP_FIRST = 3
EXP_SCALE = 1.3

# Prize base per level: PRIZE_SECONDS seconds of the gold per second of one soldier of that level.
# The level-up reward is 10 × the prize up to level 13 (5 × later), and the player reaches level L
# about when the best soldier is level L - 1, so it pays roughly one to two minutes of income.
# Tournaments and special targets pay multiples of the prize of the newest soldier level.
# Prizes are 32-bit integers and the reward multiplies them by up to 10: PRIZE_CAP keeps 5 × prize
# inside that range, so the highest levels pay less than their share.
PRIZE_SECONDS = 3.0
PRIZE_CAP = 400000000


def nice(x):
    """Three significant digits, whole numbers below 1000."""
    if x < 1000:
        return float(max(1, round(x)))
    digits = int(math.floor(math.log10(x))) - 2
    return float(round(x / 10 ** digits) * 10 ** digits)


def rate_step(level):
    """Gold per second of `level` over that of `level` - 1."""
    return RATE_STEP_FIRST + (RATE_STEP_LAST - RATE_STEP_FIRST) * (level - 1) / (LEVELS - 2)


def income_rows():
    rows = []
    rate = FIRST_INCOME / FIRST_INTERVAL
    for level in range(LEVELS):
        if level > 0:
            rate *= rate_step(level)
        # Payouts are whole gold, so the income is a whole number and the interval absorbs the
        # rounding; the gold per second stays within a few percent of the curve.
        income = nice(rate * (FIRST_INTERVAL + INTERVAL_STEP * level))
        rows.append({"income": income, "interval": round(income / rate, 1)})
    return rows


def price_rows():
    rows = [{"soldierLvl": 1, "basePrice": nice(FIRST_PRICE)}]
    price = UPPER_PRICE_ORIGIN
    for level in range(1, LEVELS):
        price *= rate_step(level) * PRICE_OVER_RATE
        rows.append({"soldierLvl": level + 1, "basePrice": nice(price)})
    return rows


def player_rows():
    return [{"playerlevel": r + 1, "exp": int(nice(max(EXP_FIRST + 2 * r, EXP_SCALE * (r + 1) ** 2)))}
            for r in range(PLAYER_LEVELS)]


def prizes(income):
    out = []
    for level in range(LEVELS):
        rate = income[level]["income"] / income[level]["interval"]
        out.append(int(min(nice(rate * PRIZE_SECONDS), PRIZE_CAP)))
    return out


def colours():
    """Thirty distinct badge colours: hues a golden angle apart, brighter and deeper in turn."""
    out = []
    for level in range(LEVELS):
        hue = (0.08 + level * 0.381966) % 1.0
        sat = (0.85, 0.65, 0.95)[level % 3]
        val = (0.95, 0.80, 0.65)[(level // 3) % 3]
        r, g, b = colorsys.hsv_to_rgb(hue, sat, val)
        out.append({"r": round(r, 3), "g": round(g, 3), "b": round(b, 3), "a": 1.0})
    return out


def write(path, record):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(record, f, indent=2)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "data"))
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE",
                        help="try another value of one of the curve parameters above")
    args = parser.parse_args()
    for item in args.set:
        name, value = item.split("=", 1)
        if name not in globals() or name.upper() != name:
            parser.error("no parameter " + name)
        globals()[name] = type(globals()[name])(float(value))
    income = income_rows()
    write(os.path.join(args.out, "GameSettings", "PlayerData.json"), {"playerDataArray": player_rows()})
    write(os.path.join(args.out, "GameSettings", "SoldierBaseData.json"), {"soldierBaseDataArray": price_rows()})
    write(os.path.join(args.out, "GameData.json"),
          {"soldierIncomeData": {"soldierIncomeDataArray": income}, "prizeData": prizes(income),
           "soldierColor": colours()})


if __name__ == "__main__":
    main()
