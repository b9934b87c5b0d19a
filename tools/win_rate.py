#!/usr/bin/env python3
"""Prints how the scripted pilots fare over all five stages and ten seeds.

For the good pilot (./play --headless --bot): its win rate and its mean margin over the best rival
(the best rival's real finish time minus the player's, in seconds; negative when a rival was
faster). For the straight pilot (--pilot straight, no input at all): how many races it finishes and
how many it wins.

Run: python3 tools/win_rate.py [--seeds N] [--jobs J]   (after building: tools/build.sh)
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = ROOT / "build" / "app" / "paraglider"
STAGES = range(1, 6)


def seconds(text):
    """Seconds in a race time text "m:ss:hh"; None for none."""
    if not isinstance(text, str):
        return None
    minutes, secs, hundredths = text.split(":")
    return int(minutes) * 60 + int(secs) + int(hundredths) / 100


def race(pilot, stage, seed):
    with tempfile.TemporaryDirectory() as save:
        run = subprocess.run([str(GAME), "--headless", "--pilot", pilot, "--stage", str(stage),
                              "--seed", str(seed), "--save-dir", save],
                             capture_output=True, text=True, check=False)
    try:
        line = json.loads(run.stdout)
    except json.JSONDecodeError:
        line = {}
    return {"stage": stage, "seed": seed, "rank": line.get("rank"), "time": seconds(line.get("race_time")),
            "best_rival": seconds(line.get("best_rival_time"))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("PARAGLIDER_JOBS", "4")))
    args = parser.parse_args()
    if not GAME.is_file():
        sys.exit(f"{GAME} is missing: build first (tools/build.sh)")
    runs = {}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for pilot in ("good", "straight"):
            jobs = [pool.submit(race, pilot, stage, seed) for stage in STAGES for seed in range(1, args.seeds + 1)]
            runs[pilot] = [job.result() for job in jobs]

    good = runs["good"]
    wins = [r for r in good if r["rank"] == 1]
    margins = [r["best_rival"] - r["time"] for r in good if r["time"] is not None and r["best_rival"] is not None]
    straight = runs["straight"]
    finished = [r for r in straight if r["rank"] is not None]
    straight_wins = [r for r in straight if r["rank"] == 1]
    total = len(good)
    print(f"races: {total} per pilot (stages 1-5, seeds 1-{args.seeds})")
    print(f"good_bot_win_rate: {100 * len(wins) / total:.0f} %")
    if margins:
        print(f"good_bot_mean_margin: {sum(margins) / len(margins):.2f} s over the best rival")
    print(f"straight_finish_rate: {100 * len(finished) / len(straight):.0f} %")
    print(f"straight_win_rate: {100 * len(straight_wins) / len(straight):.0f} %")
    for stage in STAGES:
        g = [r for r in good if r["stage"] == stage]
        s = [r for r in straight if r["stage"] == stage]
        g_wins = sum(1 for r in g if r["rank"] == 1)
        s_wins = sum(1 for r in s if r["rank"] == 1)
        g_margin = [r["best_rival"] - r["time"] for r in g if r["time"] is not None and r["best_rival"] is not None]
        mean = sum(g_margin) / len(g_margin) if g_margin else float("nan")
        print(f"  stage {stage}: good wins {g_wins}/{len(g)} (margin {mean:+.2f} s), "
              f"straight finishes {sum(1 for r in s if r['rank'] is not None)}/{len(s)}, wins {s_wins}/{len(s)}")


if __name__ == "__main__":
    main()
