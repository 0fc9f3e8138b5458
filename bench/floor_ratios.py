#!/usr/bin/env python3
"""The game's costs as ratios to a bare-SDL floor program's, measured in one interleaved run.

usage: floor_ratios.py BUILD_DIR FLOOR_C [--ibench PATH] [--gen-script PATH] [--rounds N]

FLOOR_C is the floor program's source (floor-best.c); the interleaved timer (ibench.py) and the script
maker (gen_script.py) are taken from beside it unless given. The floor is built here, into a scratch
folder, with the compile line its README gives. BUILD_DIR is a Release build
of the game, with its driftle-replay.

Every figure comes from whole processes run in the same rounds, each round in a rotated order, so a
machine busy for a while weighs on the game and the floor alike:
  level pass   (CPU of a long run - CPU of a short run) / passes between, of driftle-replay on two
               scripts placing N fans each at an angle of its own, against the floor's `baked` mode on
               the same scripts: N = 2, 100, 500 and 5,000
  idle menu    the same, of the main menu left alone, against the floor's `menu` (one copy a pass)
  start-up     a whole run to the first frame against the floor's `menu` drawing one frame
  peak memory  the most resident memory of the long 2-fan runs, game against `baked`
Each ratio is the median of the rounds' own; the spread of the rounds' ratios is given beside it.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

FAN_COUNTS = (2, 100, 500, 5000)
# Passes timed beyond the short runs: long enough that the passes outweigh a busy machine's noise.
LEVEL_PASSES = 6000
MENU_PASSES = 12000


def build_floor(source, into):
    binary = os.path.join(into, "floor-best")
    flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], check=True, capture_output=True,
                           text=True).stdout.split()
    subprocess.run(["gcc", "-O2", "-Wall", "-o", binary, source, *flags, "-lSDL2_image", "-lSDL2_ttf", "-lm"],
                   check=True)
    return binary


def write_script(gen_script, last, fans, path, kind):
    subprocess.run([sys.executable, gen_script, str(last), str(fans), path, kind], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("floor_c")
    parser.add_argument("--ibench")
    parser.add_argument("--gen-script")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--json", help="keep every run's figures here")
    args = parser.parse_args()
    floor_dir = os.path.dirname(os.path.abspath(args.floor_c))
    ibench = args.ibench or os.path.join(floor_dir, "ibench.py")
    gen_script = args.gen_script or os.path.join(floor_dir, "gen_script.py")
    replay = os.path.abspath(os.path.join(args.build_dir, "driftle-replay"))
    assets = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "assets"))
    for path, what in ((replay, "the replay program"), (args.floor_c, "the floor's source"),
                       (ibench, "ibench.py"), (gen_script, "gen_script.py")):
        if not os.path.isfile(path):
            sys.exit(f"floor_ratios.py: no {what} at {path}")

    scratch = tempfile.mkdtemp(prefix="driftle-floor-")
    try:
        floor = build_floor(args.floor_c, scratch)
        commands = {}  # name: argv
        passes = {}  # case: (short passes, long passes)

        def pair(case, game_script_kind, fans, short_last, extra, floor_mode):
            for length, last in (("short", short_last), ("long", short_last + extra)):
                script = os.path.join(scratch, f"{case}-{length}.txt")
                write_script(gen_script, last, fans, script, game_script_kind)
                commands[f"game-{case}-{length}"] = [replay, "--assets", assets, script]
                commands[f"floor-{case}-{length}"] = [floor, assets, floor_mode, str(last + 1), script]
            passes[case] = extra

        for fans in FAN_COUNTS:
            pair(f"fans{fans}", "uniq", fans, 10 + 2 * fans + 240, LEVEL_PASSES, "baked")
        pair("menu", "menu", 0, 120, MENU_PASSES, "menu")
        start = os.path.join(scratch, "first-frame.txt")
        with open(start, "w") as out:
            out.write("0 end\n")
        commands["game-start"] = [replay, "--assets", assets, start]
        commands["floor-start"] = [floor, assets, "menu", "1"]

        results = os.path.join(scratch, "runs.json")
        # A home of its own: nothing the player keeps is read or written, and the font's cache starts
        # as a player's first run leaves it, then stays as every later run finds it.
        env = dict(os.environ, HOME=scratch, XDG_CACHE_HOME=os.path.join(scratch, "cache"),
                   XDG_CONFIG_HOME=os.path.join(scratch, "config"), XDG_DATA_HOME=os.path.join(scratch, "data"))
        subprocess.run([sys.executable, ibench, str(args.rounds), results] +
                       [f"{name}={' '.join(argv)}" for name, argv in commands.items()],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        with open(results) as runs:
            runs = json.load(runs)
        if args.json:
            shutil.copyfile(results, args.json)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    failed = [name for name, run in runs.items() if any(rc != 0 for rc in run["rc"])]
    if failed:
        sys.exit("floor_ratios.py: these runs failed: " + ", ".join(failed))

    def per_pass(who, case, r):
        return (runs[f"{who}-{case}-long"]["cpu"][r] - runs[f"{who}-{case}-short"]["cpu"][r]) / passes[case]

    def line(label, ratios, game_us, floor_us, target):
        median = statistics.median(ratios)
        verdict = "ok" if median <= target else "OVER"
        print(f"  {label:30s} {median:6.3f}x  (rounds {min(ratios):.3f}-{max(ratios):.3f})   "
              f"target <= {target}x {verdict:4s}  game {game_us:9.2f}  floor {floor_us:9.2f}")

    rounds = range(args.rounds)
    print(f"the game against the floor, {args.rounds} interleaved rounds; median of the rounds' ratios "
          f"(their spread); medians of CPU per pass in microseconds beside")
    for fans in FAN_COUNTS:
        case = f"fans{fans}"
        game = [per_pass("game", case, r) for r in rounds]
        floor_cost = [per_pass("floor", case, r) for r in rounds]
        line(f"level pass, {fans} fans vs baked", [g / f for g, f in zip(game, floor_cost)],
             statistics.median(game) * 1e6, statistics.median(floor_cost) * 1e6, 1.2)
    game = [per_pass("game", "menu", r) for r in rounds]
    floor_cost = [per_pass("floor", "menu", r) for r in rounds]
    line("idle menu pass vs menu", [g / f for g, f in zip(game, floor_cost)], statistics.median(game) * 1e6,
         statistics.median(floor_cost) * 1e6, 0.05)
    for measure, label in (("cpu", "start-up (CPU) vs menu"), ("wall", "start-up (wall) vs menu")):
        game = runs["game-start"][measure]
        floor_cost = runs["floor-start"][measure]
        line(label, [g / f for g, f in zip(game, floor_cost)], statistics.median(game) * 1e3,
             statistics.median(floor_cost) * 1e3, 1.0)
    game = runs["game-fans2-long"]["rss_kib"]
    floor_cost = runs["floor-fans2-long"]["rss_kib"]
    line("peak memory, 2 fans vs baked", [g / f for g, f in zip(game, floor_cost)],
         statistics.median(game) / 1024, statistics.median(floor_cost) / 1024, 1.0)
    print("  (start-up in milliseconds, memory in MiB)")


if __name__ == "__main__":
    main()
