#!/usr/bin/env python3
"""Times whole-song renders of the benchmark song (a generated 32-channel XM)
by qbrender, openmpt123 and xmp at the same rate and interpolation, each
writing a 16-bit WAV file, and prints times real time; then the replayer
alone (qbrender with mixing disabled) against openmpt123 --info, which runs
libopenmpt's song-length scan.

    benchmarks/compare-renderers.py [build-directory] [runs]
"""
import os
import subprocess
import sys
import tempfile
import time

RATE = 48000


def best_time(command, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    qbrender = os.path.join(build, "tools", "qbrender")
    generator = os.path.join(build, "benchmarks", "quibbplay_replayer_benchmarks")
    with tempfile.TemporaryDirectory() as directory:
        song = os.path.join(directory, "song.xm")
        out = os.path.join(directory, "out.wav")
        subprocess.run([generator, "--write-song=" + song], check=True)
        frames = int(subprocess.run([qbrender, "-k", "0", song, out], check=True, capture_output=True, text=True).stdout.split()[0])
        seconds = frames / RATE
        print(f"song: {seconds:.2f} s of audio, 32 channels, {RATE} Hz, best of {runs}")
        print(f"{'renderer':<12}{'interpolation':<15}{'seconds':>9}{'x realtime':>12}")
        for interpolation, kind, taps in (("nearest", "0", "1"), ("linear", "2", "2")):
            commands = {
                "qbrender": [qbrender, "-r", str(RATE), "-k", kind, song, out],
                "openmpt123": ["openmpt123", "--batch", "--quiet", "--no-float", "--samplerate", str(RATE), "--filter", taps,
                               "--ramping", "0", "--force", "-o", out, song],
                "xmp": ["xmp", "--nocmd", "--norc", "-q", "-f", str(RATE), "-i", interpolation, "-o", out, song],
            }
            for name, command in commands.items():
                elapsed = best_time(command, runs)
                print(f"{name:<12}{interpolation:<15}{elapsed:>9.3f}{seconds / elapsed:>12.1f}")
        alone = best_time([qbrender, "-t", "-n", song], runs)
        scan = best_time(["openmpt123", "--info", song], runs)
        print(f"{'qbrender':<12}{'no mixing':<15}{alone:>9.3f}{seconds / alone:>12.1f}   (process with loading)")
        print(f"{'openmpt123':<12}{'--info scan':<15}{scan:>9.3f}{seconds / scan:>12.1f}   (process with loading)")


if __name__ == "__main__":
    main()
