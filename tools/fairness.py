#!/usr/bin/env python3
"""Plays one run per seed with the autopilot, headless and in parallel, and prints per difficulty
row how many runs reached it and died in it (and to what), then the score distribution, the time
to the first hit and how long the enemy of each death had been on screen before it.

usage: fairness.py EXE [N] [--skill idle|novice|hold|skilled|all] [--jobs J] [--cap SECONDS]
                   [--first SEED] [--window-size WxH]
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
CAUSES = ["bouncer", "truck", "helicopter"]
SKILLS = ["idle", "novice", "hold", "skilled"]  # no input, random jumps, jump held, the bot
SEEN_ENOUGH = 1.0  # seconds a fatal enemy should have been on screen before its hit
WAIT_BEFORE_PLAY = 2  # seconds of the Game scene before the score counts


def difficulty_rows():
    with open(TABLE, encoding="utf-8") as f:
        spawner = json.load(f)
    for component in spawner["components"]:
        if component["type"] == "EnemySpawner":
            rows = component["difficultyBlocks"]
            return [(r["difficultyName"], r["scoreForDifficulty"]) for r in rows]
    sys.exit(f"fairness: no EnemySpawner in {TABLE}")


def play(exe, seed, skill, cap, window, folder):
    """One seeded run from the Game scene: a dict of score, cause (None when capped), capped,
    first_hit and seen_before_hit (None when unknown)."""
    summary = os.path.join(folder, f"summary-{skill}-{seed}.json")
    cmd = [exe, "--headless", "--scene", "Game", "--seed", str(seed), "--autopilot", skill,
           "--autopilot-runs", "1", "--seconds", str(cap), "--summary", summary,
           "--window-size", window, "--data-dir", os.path.join(folder, f"data-{skill}-{seed}")]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(f"fairness: seed {seed} exited with {done.returncode}: {done.stderr.strip()}")
    with open(summary, encoding="utf-8") as f:
        data = json.load(f)
    if data.get("errors"):
        print(f"fairness: seed {seed} logged {data['errors']} errors", file=sys.stderr)
    runs = data.get("runs", [])
    if runs:
        run = runs[0]
        return {"seed": seed, "score": run["score"], "cause": run.get("cause") or "unknown",
                "capped": False, "first_hit": run.get("first_hit"),
                "seen": run.get("seen_before_hit")}
    # Still alive when time ran out: the score it had then.
    return {"seed": seed, "score": int(data["game_seconds"] - WAIT_BEFORE_PLAY), "cause": None,
            "capped": True, "first_hit": None, "seen": None}


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def spread(values):
    """median, 10th..90th percentile and lowest..highest, or a dash when there is none"""
    if not values:
        return "-"
    return (f"median {statistics.median(values):g}, 10..90 % {percentile(values, 0.1):g}.."
            f"{percentile(values, 0.9):g}, {min(values):g}..{max(values):g}")


def report(skill, results, rows, cap):
    print(f"{len(results)} seeds, autopilot {skill}, at most {cap:g} s of game time each")
    header = f"{'row':<18}{'from':>6}{'reached':>9}{'died':>6}" + "".join(
        f"{c:>12}" for c in CAUSES)
    print(header)
    for i, (name, start) in enumerate(rows):
        end = rows[i + 1][1] if i + 1 < len(rows) else float("inf")
        reached = sum(1 for r in results if r["score"] >= start)
        died = [r["cause"] for r in results if not r["capped"] and start <= r["score"] < end]
        print(f"{name:<18}{start:>6}{reached:>9}{len(died):>6}" +
              "".join(f"{died.count(c):>12}" for c in CAUSES))
    unknown = sum(1 for r in results if r["cause"] == "unknown")
    capped = sum(1 for r in results if r["capped"])
    print(f"still running at the cap: {capped}" + (f"; deaths of no known cause: {unknown}"
                                                   if unknown else ""))
    print(f"score (s): {spread([r['score'] for r in results])}")
    hits = [r["first_hit"] for r in results if r["first_hit"] is not None]
    early = sorted(r["seed"] for r in results
                   if r["first_hit"] is not None and r["first_hit"] < 3)
    print(f"first hit (s of play): {spread([round(h, 2) for h in hits])}; "
          f"within 3 s: {len(early)}" + (f" (seeds {', '.join(map(str, early[:10]))})"
                                        if early else ""))
    seen = [r for r in results if r["seen"] is not None]
    unseen = sorted((r["seen"], r["seed"]) for r in seen if r["seen"] < SEEN_ENOUGH)
    print(f"fatal enemy on screen before its hit (s): "
          f"{spread([round(r['seen'], 2) for r in seen])}; under {SEEN_ENOUGH:g} s: "
          f"{len(unseen)}" + (" (" + ", ".join(f"seed {seed}: {t:.2f}" for t, seed in unseen[:10])
                              + ")" if unseen else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("seeds", nargs="?", type=int, default=100)
    parser.add_argument("--skill", default="skilled", choices=SKILLS + ["all"])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--cap", type=float, default=900, help="seconds of game time per run")
    parser.add_argument("--first", type=int, default=1, help="first seed")
    parser.add_argument("--window-size", default="1280x720", help="WxH of the headless screen")
    args = parser.parse_args()
    if args.seeds < 1 or args.jobs < 1:
        sys.exit("fairness: the number of seeds and of jobs must be at least 1")

    rows = difficulty_rows()
    seeds = range(args.first, args.first + args.seeds)
    skills = SKILLS if args.skill == "all" else [args.skill]
    print(f"seeds {seeds[0]}..{seeds[-1]} at {args.window_size}")
    with tempfile.TemporaryDirectory(prefix="zandrel-fairness-") as folder:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            jobs = {skill: [pool.submit(play, args.exe, s, skill, args.cap, args.window_size,
                                        folder) for s in seeds] for skill in skills}
            for skill in skills:
                report(skill, [job.result() for job in jobs[skill]], rows, args.cap)
                print()


if __name__ == "__main__":
    main()
