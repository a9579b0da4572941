#!/usr/bin/env python3
"""The game in a real window: start-up, first and second visits, CPU of a still and a moving screen,
peak memory of a tour of every scene; then the same against the other renderer (GL where the game
chose SDL's software renderer, as it does without a GPU). Run under a display (bench/run.sh starts
one with xvfb-run).

Usage: bench/window_bench.py BUILD_DIR
BENCH_WINDOW_RUNS sets the runs per figure (default 5); figures are medians of those runs.
Each figure is also given as a ratio against a baseline measured in the same run.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = int(os.environ.get("BENCH_WINDOW_RUNS", "5"))
RENDERER = re.compile(r"\[info\] window \d+x\d+, renderer (\S+)")
READY = re.compile(r"\[(\d\d):(\d\d):(\d\d)\.(\d{3})\] \[info\] scene (\S+) ready in (\d+) ms")
FIRST = re.compile(r"\[(\d\d):(\d\d):(\d\d)\.(\d{3})\] \[info\] first frame presented (\d+) ms after start "
                   r"\(renderer (\d+) ms\)")
# Window scripts start in Home (Startup moves on to Home by itself, which would cut a script's load
# short). The tour ends in Startup, given the time to move on to Home.
TOUR = ["Menu", "Reception", "Cow", "SheepFarm", "HenFarm", "VegetableField", "Fruitsfarm", "Market",
        "DressUp", "Demo", "AdsTest", "QuendelTest", "Home", "Startup"]
# Loads in a window script: first and second visit of Cow and Market, with Menu between.
VISITS = ["Cow", "Menu", "Cow", "Market", "Menu", "Market"]
# Home's clouds drift; Menu stands still until its idle hint, 6 s after it is shown.
MOVING, STILL = "Home", "Menu"


class BenchError(Exception):
    pass


def ms_of_day(h, m, s, ms):
    return ((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + int(ms)


class Run:
    """One process of the game: its log, launch time, CPU seconds, peak memory and wall time."""

    def __init__(self, meadow, args, cache_dir, renderer=None):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CACHE_HOME=cache_dir)
        if renderer:
            env["MEADOW_RENDERER"] = renderer
        with tempfile.TemporaryFile() as out:
            launched = time.time()
            started = time.monotonic()
            proc = subprocess.Popen([meadow, "--save", ":memory:"] + args, stdout=out, stderr=subprocess.STDOUT,
                                    env=env)
            _, status, usage = os.wait4(proc.pid, 0)
            proc.returncode = os.waitstatus_to_exitcode(status)
            self.wall = time.monotonic() - started
            out.seek(0)
            self.log = out.read().decode("utf-8", "replace")
        if proc.returncode != 0:
            raise BenchError(f"meadow {' '.join(args)} exited with {proc.returncode}:\n{self.log[-2000:]}")
        local = time.localtime(launched)
        self.launch_ms = ms_of_day(local.tm_hour, local.tm_min, local.tm_sec, int(launched * 1000) % 1000)
        self.cpu = usage.ru_utime + usage.ru_stime
        self.peak_mb = usage.ru_maxrss / 1024.0

    def first_frame(self):
        """(exec to first frame from the log's clock, 'after start', renderer), in ms."""
        m = FIRST.search(self.log)
        if not m:
            raise BenchError("no 'first frame presented' line:\n" + self.log[-2000:])
        return ms_of_day(*m.groups()[:4]) - self.launch_ms, int(m.group(5)), int(m.group(6))

    def ready(self):
        return [(m.group(5), int(m.group(6))) for m in READY.finditer(self.log)]


def script_file(folder, name, loads, wait):
    """A script for --scene Home --script FILE: Home shown for a second, then each load in turn."""
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write("wait 1\n")
        for scene in loads:
            f.write(f"load {scene}\nwait {wait}\n")
        f.write("wait 2\n")
    return path


def median(values):
    return statistics.median(values)


def row(name, value, unit, baseline=None, note=""):
    ratio = f"{value / baseline:7.2f}" if baseline else "      -"
    print(f"{name:<52} {value:9.1f} {unit:<6} {ratio}  {note}")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    meadow = os.path.join(sys.argv[1], "meadow")
    if not os.access(meadow, os.X_OK):
        print(f"window_bench: no {meadow} (build first: make build)", file=sys.stderr)
        return 1
    if not os.environ.get("DISPLAY"):
        print("window_bench: no display; run it under xvfb-run (bench/run.sh does)", file=sys.stderr)
        return 1

    work = tempfile.mkdtemp(prefix="meadow-window-bench-")
    try:
        warm = os.path.join(work, "warm-cache")
        visits = script_file(work, "visits.txt", VISITS, 0.5)
        tour = script_file(work, "tour.txt", TOUR, 0.5)

        def cold_cache():
            return tempfile.mkdtemp(dir=work, prefix="cold-")

        # The first tour fills the picture cache the warm runs start from.
        populate = Run(meadow, ["--scene", "Home", "--script", tour], warm)
        renderer = RENDERER.search(populate.log)
        chosen = "software" if renderer and renderer.group(1) == "software" else "gl"
        print(f"renderer: {renderer.group(1) if renderer else '?'}")

        print(f"{'window, medians of ' + str(RUNS) + ' runs':<52} {'value':>9} {'unit':<6} {'ratio':>7}  baseline")

        # Start-up: exec to the first frame presented, with an empty and a filled picture cache.
        starts = {"cold": [], "warm": []}
        for _ in range(RUNS):
            starts["cold"].append(Run(meadow, ["--frames", "20"], cold_cache()))
            starts["warm"].append(Run(meadow, ["--frames", "20"], warm))
        figures = {}
        for cache, runs in starts.items():
            frames = [r.first_frame() for r in runs]
            figures[cache] = (median(f[0] for f in frames), median(f[1] for f in frames),
                              median(f[2] for f in frames), median(f[1] - f[2] for f in frames))
        cold_exec = figures["cold"][0]
        for cache in ("cold", "warm"):
            exec_ms, after_start, renderer, rest = figures[cache]
            base = None if cache == "cold" else cold_exec
            row(f"start-up, exec -> first frame ({cache} cache)", exec_ms, "ms", base,
                "" if base is None else "cold start")
            row(f"  'after start' in the log ({cache})", after_start, "ms", exec_ms, "exec -> first frame")
            row(f"  renderer creation ({cache})", renderer, "ms", after_start, "'after start'")
            row(f"  all but the renderer ({cache})", rest, "ms", 50, "goal 50 ms")

        # First and second visits in one process: each first visit against the second of the same scene.
        for cache in ("cold", "warm"):
            times = {key: [] for key in ("Cow1", "Cow2", "Market1", "Market2")}
            for _ in range(RUNS):
                run = Run(meadow, ["--scene", "Home", "--script", visits], cold_cache() if cache == "cold" else warm)
                ready = run.ready()[1:1 + len(VISITS)]  # after Home at start-up; an empty Market moves on
                if [name for name, _ in ready] != VISITS:
                    raise BenchError(f"unexpected 'ready in' lines {ready}:\n{run.log[-2000:]}")
                times["Cow1"].append(ready[0][1])
                times["Cow2"].append(ready[2][1])
                times["Market1"].append(ready[3][1])
                times["Market2"].append(ready[5][1])
            for scene in ("Cow", "Market"):
                second = median(times[scene + "2"])
                row(f"{scene}, first visit ({cache} cache)", median(times[scene + "1"]), "ms", second,
                    "second visit")
                row(f"{scene}, second visit ({cache} cache)", second, "ms", 50, "goal 50 ms")

        # CPU of a screen left alone: the CPU seconds of a run of 235 frames minus one of 130, over the
        # wall time between. Both runs share the start-up and the first 2 s at the full rate (the
        # window counts as touched when it opens); after that the game runs idle, at 30 fps (the long
        # run ends before Menu shows its idle hint).
        cpu = {MOVING: [], STILL: []}
        for _ in range(RUNS):
            for scene in cpu:
                short = Run(meadow, ["--scene", scene, "--frames", "130"], warm)
                long = Run(meadow, ["--scene", scene, "--frames", "235"], warm)
                cpu[scene].append(100.0 * (long.cpu - short.cpu) / max(long.wall - short.wall, 0.1))
        moving = median(cpu[MOVING])
        row(f"CPU, {MOVING} (clouds drifting), idle", moving, "% core", 30, "goal 30 %")
        row(f"CPU, {STILL} (nothing moves), idle", median(cpu[STILL]), "% core", moving, MOVING)

        # Peak memory of a tour of every scene, against the start-up runs' peak.
        tours = [Run(meadow, ["--scene", "Home", "--script", tour], warm) for _ in range(RUNS)]
        start_peak = median(r.peak_mb for r in starts["warm"])
        tour_peak = median(r.peak_mb for r in tours)
        row("peak memory, start-up (warm cache)", start_peak, "MB", 120, "goal 120 MB")
        row("peak memory, tour of every scene (warm cache)", tour_peak, "MB", start_peak, "start-up")
        row("peak memory, tour of every scene (cold cache, once)", populate.peak_mb, "MB", tour_peak, "warm tour")
        ready = [(ms, name) for r in tours for name, ms in r.ready()[1:]]  # not the start-up's Home
        slowest_ms, slowest = max(ready)
        row("tour, slowest 'ready in' (warm cache)", slowest_ms, "ms", 50, f"goal 50 ms ({slowest})")

        # The other renderer on the same display, against the one the game chose: without a GPU
        # the game draws through SDL's software renderer, and GL would run emulated on the CPU.
        other = "gl" if chosen == "software" else "software"
        warm_other = os.path.join(work, "warm-cache-" + other)
        Run(meadow, ["--scene", "Home", "--script", tour], warm_other, other)
        label = f"MEADOW_RENDERER={other}:"
        other_starts = [Run(meadow, ["--frames", "20"], warm_other, other) for _ in range(RUNS)]
        frames = [r.first_frame() for r in other_starts]
        row(f"{label} start-up, exec -> first frame (warm)", median(f[0] for f in frames), "ms", figures["warm"][0],
            chosen)
        row(f"{label} all but the renderer (warm)", median(f[1] - f[2] for f in frames), "ms", figures["warm"][3],
            chosen)
        other_cpu = []
        for _ in range(RUNS):
            short = Run(meadow, ["--scene", MOVING, "--frames", "130"], warm_other, other)
            long = Run(meadow, ["--scene", MOVING, "--frames", "235"], warm_other, other)
            other_cpu.append(100.0 * (long.cpu - short.cpu) / max(long.wall - short.wall, 0.1))
        row(f"{label} CPU, {MOVING}, idle", median(other_cpu), "% core", moving, chosen)
        other_tours = [Run(meadow, ["--scene", "Home", "--script", tour], warm_other, other) for _ in range(RUNS)]
        row(f"{label} peak memory, tour (warm cache)", median(r.peak_mb for r in other_tours), "MB", tour_peak, chosen)
        other_ready = [(ms, name) for r in other_tours for name, ms in r.ready()[1:]]
        row(f"{label} tour, slowest 'ready in'", max(other_ready)[0], "ms", slowest_ms, chosen)
    except BenchError as e:
        print(f"window_bench: ERROR OCCURRED: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
