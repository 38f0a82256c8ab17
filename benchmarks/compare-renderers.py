#!/usr/bin/env python3
"""Times whole-song renders of the benchmark song (a generated 32-channel XM)
by qbrender, openmpt123 and xmp at the same rate and interpolation, each
writing a 16-bit WAV file, and prints times real time; then the replayer
alone (qbrender with mixing disabled) against openmpt123 --info, which runs
libopenmpt's song-length scan.

The renderers take turns within each round, so that a change in the load of
the machine falls on all of them alike; each figure is the median of the
rounds, and the ratio columns are medians of the per-round ratios. With
--cpu every process runs pinned to that core (taskset). With --baseline a
second qbrender (an older build) runs in the same rounds. The last column is how many times qbrender's speed each
renderer's time stands for (its time over qbrender's).

    benchmarks/compare-renderers.py [--runs N] [--cpu C] [--baseline QBRENDER] [build-directory]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

RATE = 48000


def timed(command, cpu):
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def paired(commands, runs, cpu):
    """Per name the list of times, the commands taking turns in each round."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            times[name].append(timed(command, cpu))
    return times


def report(label, times, seconds, reference):
    for name, values in times.items():
        median = statistics.median(values)
        ratios = [mine / ours for ours, mine in zip(times[reference], values)] if name != reference else None
        ratio = f"{statistics.median(ratios):>10.2f}" if ratios else f"{'1.00':>10}"
        print(f"{name:<12}{label:<15}{median:>9.3f}{seconds / median:>12.1f}{ratio}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--baseline", help="an older qbrender timed in the same rounds")
    args = parser.parse_args()
    qbrender = os.path.join(args.build, "tools", "qbrender")
    generator = os.path.join(args.build, "benchmarks", "quibbplay_replayer_benchmarks")
    with tempfile.TemporaryDirectory() as directory:
        song = os.path.join(directory, "song.xm")
        out = os.path.join(directory, "out.wav")
        subprocess.run([generator, "--write-song=" + song], check=True)
        frames = int(subprocess.run([qbrender, "-k", "0", song, out], check=True, capture_output=True, text=True).stdout.split()[0])
        seconds = frames / RATE
        pinned = f", pinned to core {args.cpu}" if args.cpu is not None else ""
        print(f"song: {seconds:.2f} s of audio, 32 channels, {RATE} Hz, median of {args.runs} paired runs{pinned}")
        print(f"{'renderer':<12}{'interpolation':<15}{'seconds':>9}{'x realtime':>12}{'time / qb':>10}")
        for interpolation, kind, taps in (("nearest", "0", "1"), ("linear", "2", "2")):
            commands = {"qbrender": [qbrender, "-r", str(RATE), "-k", kind, song, out]}
            if args.baseline:
                commands["baseline"] = [args.baseline, "-r", str(RATE), "-k", kind, song, out]
            commands["openmpt123"] = ["openmpt123", "--batch", "--quiet", "--no-float", "--samplerate", str(RATE), "--filter", taps,
                                      "--ramping", "0", "--force", "-o", out, song]
            commands["xmp"] = ["xmp", "--nocmd", "--norc", "-q", "-f", str(RATE), "-i", interpolation, "-o", out, song]
            report(interpolation, paired(commands, args.runs, args.cpu), seconds, "qbrender")
        scans = paired({"qbrender": [qbrender, "-t", "-n", song], "openmpt123": ["openmpt123", "--info", song]}, args.runs, args.cpu)
        report("no mixing", {"qbrender": scans["qbrender"]}, seconds, "qbrender")
        report("--info scan", {"openmpt123": scans["openmpt123"]}, seconds, "openmpt123")
        print("(no mixing and --info scan: the whole process with loading)")


if __name__ == "__main__":
    main()
