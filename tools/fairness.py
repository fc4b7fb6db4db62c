#!/usr/bin/env python3
"""Plays one run per seed with the autopilot, headless and in parallel, and prints per difficulty
row how many runs reached it and died in it (and to what), then the score distribution.

usage: fairness.py EXE [N] [--skill novice|skilled] [--jobs J] [--cap SECONDS] [--first SEED]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "assets", "templates", "enemies", "EnemySpawner.json")
CAUSES = ["bouncer", "truck", "helicopter", "fall"]
WAIT_BEFORE_PLAY = 2  # seconds of the Game scene before the score counts


def difficulty_rows():
    with open(TABLE, encoding="utf-8") as f:
        spawner = json.load(f)
    for component in spawner["components"]:
        if component["type"] == "EnemySpawner":
            rows = component["difficultyBlocks"]
            return [(r["difficultyName"], r["scoreForDifficulty"]) for r in rows]
    sys.exit(f"fairness: no EnemySpawner in {TABLE}")


def play(exe, seed, skill, cap, folder):
    """One seeded run from the Game scene; (score, cause or None, reached the cap)."""
    summary = os.path.join(folder, f"summary-{seed}.json")
    cmd = [exe, "--headless", "--scene", "Game", "--seed", str(seed), "--autopilot", skill,
           "--autopilot-runs", "1", "--seconds", str(cap), "--summary", summary,
           "--data-dir", os.path.join(folder, f"data-{seed}")]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"fairness: seed {seed} exited with {done.returncode}: {done.stderr.strip()}")
    with open(summary, encoding="utf-8") as f:
        data = json.load(f)
    if data.get("errors"):
        print(f"fairness: seed {seed} logged {data['errors']} errors", file=sys.stderr)
    runs = data.get("runs", [])
    if runs:
        return runs[0]["score"], runs[0].get("cause") or "unknown", False
    # Still alive when time ran out: the score it had then.
    return int(data["game_seconds"] - WAIT_BEFORE_PLAY), None, True


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("seeds", nargs="?", type=int, default=100)
    parser.add_argument("--skill", default="skilled", choices=["novice", "skilled"])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--cap", type=float, default=900, help="seconds of game time per run")
    parser.add_argument("--first", type=int, default=1, help="first seed")
    args = parser.parse_args()
    if args.seeds < 1 or args.jobs < 1:
        sys.exit("fairness: the number of seeds and of jobs must be at least 1")

    rows = difficulty_rows()
    seeds = range(args.first, args.first + args.seeds)
    with tempfile.TemporaryDirectory(prefix="zandrel-fairness-") as folder:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = list(pool.map(lambda s: play(args.exe, s, args.skill, args.cap, folder),
                                    seeds))

    print(f"{len(results)} seeds ({seeds[0]}..{seeds[-1]}), autopilot {args.skill}, "
          f"at most {args.cap:g} s of game time each")
    header = f"{'row':<18}{'from':>6}{'reached':>9}{'died':>6}" + "".join(
        f"{c:>12}" for c in CAUSES)
    print(header)
    for i, (name, start) in enumerate(rows):
        end = rows[i + 1][1] if i + 1 < len(rows) else float("inf")
        reached = sum(1 for score, _, _ in results if score >= start)
        died = [cause for score, cause, capped in results
                if not capped and start <= score < end]
        print(f"{name:<18}{start:>6}{reached:>9}{len(died):>6}" +
              "".join(f"{died.count(c):>12}" for c in CAUSES))
    unknown = sum(1 for _, cause, _ in results if cause == "unknown")
    capped = sum(1 for _, _, c in results if c)
    scores = [score for score, _, _ in results]
    print(f"still running at the cap: {capped}" + (f"; deaths of no known cause: {unknown}"
                                                   if unknown else ""))
    print(f"score: median {statistics.median(scores):g}, 90th percentile "
          f"{percentile(scores, 0.9)}, lowest {min(scores)}, highest {max(scores)}")


if __name__ == "__main__":
    main()
