#!/usr/bin/env python3
"""Compares two 24-bit PCM WAV files sample by sample: the Windows build's render of a scene with
the Linux build's. The same code on the same processor family should give the same samples;
a rounding step apart is allowed, a different sound is not.

    compare_audio.py LINUX.wav WINDOWS.wav [STEPS]

STEPS, one by default, is how many steps of 24 bits two samples may be apart: two renders of
the same build on different read-kernel sets add their taps in different orders, so they may
differ by more rounding than the same set does on two systems.
"""
import os
import sys
import wave

LARGEST_STEPS_APART = 1         # in steps of the 24-bit output


def read_frames(path):
    with wave.open(path) as file:
        if file.getsampwidth() != 3:
            raise ValueError(f"{path}: not 24-bit")
        return file.getnchannels(), file.getframerate(), file.readframes(file.getnframes())


def main():
    linux_path, windows_path = sys.argv[1], sys.argv[2]
    allowed = int(sys.argv[3]) if len(sys.argv) > 3 else LARGEST_STEPS_APART
    linux, windows = read_frames(linux_path), read_frames(windows_path)
    name = os.path.basename(windows_path)
    if linux[:2] != windows[:2] or len(linux[2]) != len(windows[2]):
        print(f"{name}: a different shape from the Linux render")
        return 1
    differing = largest = 0
    for i in range(0, len(linux[2]), 3):
        apart = abs(int.from_bytes(linux[2][i:i + 3], "little", signed=True)
                    - int.from_bytes(windows[2][i:i + 3], "little", signed=True))
        differing += apart > 0
        largest = max(largest, apart)
    print(f"{name}: {differing} of {len(linux[2]) // 3} samples differ from the Linux render, "
          f"by at most {largest} steps of 24 bits (allowed {allowed})")
    return 0 if largest <= allowed else 1


if __name__ == "__main__":
    sys.exit(main())
