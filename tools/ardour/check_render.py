#!/usr/bin/env python3
"""Checks what Ardour exported through Morvane against the same session without it (a 1 kHz
sine, 24-bit stereo WAV files of equal length). Prints one line and exits non-zero when the
render is not what the scene asks for.

    check_render.py through REFERENCE.wav RENDER.wav   every sample within one 24-bit step
    check_render.py pattern REFERENCE.wav RENDER.wav   pattern 1 (half speed) at 500 Hz
    check_render.py stop REFERENCE.wav RENDER.wav      playing, then silent after STOP at 2 s
"""
import math
import os
import sys
import wave

STEP = 1.0 / (1 << 23)                  # one step of the 24-bit output
WINDOW_SECONDS = 0.25
SINE_HZ = 1000.0
HALF_SPEED_HZ = SINE_HZ / 2
FREQUENCY_TOLERANCE = 0.02              # a window's zero-crossing estimate, relative
BAR_LINE_WINDOWS = 4                    # windows the crossfade at a bar line may disturb
PRESS_SECONDS = 2.0                     # when the automation presses STOP
SLOW_DOWN_SECONDS = 1.0                 # a one-beat slow-down at 120 bpm, and room
SILENCE = 1e-4                          # RMS of a stopped track


def left_channel(path):
    with wave.open(path) as file:
        if file.getsampwidth() != 3:
            raise ValueError(f"{path}: not 24-bit")
        channels, rate = file.getnchannels(), file.getframerate()
        frames = file.readframes(file.getnframes())
    stride = 3 * channels
    samples = [int.from_bytes(frames[i:i + 3], "little", signed=True) / (1 << 23)
               for i in range(0, len(frames), stride)]
    return samples, rate


def windows(samples, rate):
    size = int(rate * WINDOW_SECONDS)
    return [samples[i:i + size] for i in range(0, len(samples) - size + 1, size)]


def frequency(window, rate):
    crossings = sum(1 for a, b in zip(window, window[1:]) if (a < 0) != (b < 0))
    return crossings / 2 / (len(window) / rate)


def rms(samples):
    return math.sqrt(sum(v * v for v in samples) / len(samples)) if samples else 0.0


def check_through(reference, render, rate):
    largest = max(abs(a - b) for a, b in zip(reference, render))
    return largest <= STEP, f"largest difference {largest / STEP:.1f} steps of 24 bits"


def check_pattern(reference, render, rate):
    estimates = [frequency(w, rate) for w in windows(render, rate)]
    near = [f for f in estimates if abs(f - HALF_SPEED_HZ) <= HALF_SPEED_HZ * FREQUENCY_TOLERANCE]
    ok = len(near) >= len(estimates) - BAR_LINE_WINDOWS
    return ok, f"{len(near)} of {len(estimates)} windows at half speed ({HALF_SPEED_HZ:.0f} Hz)"


def check_stop(reference, render, rate):
    press = int(rate * PRESS_SECONDS)
    before, after = render[:press], render[press + int(rate * SLOW_DOWN_SECONDS):]
    playing, level = rms(before), rms(after)
    return level <= SILENCE and playing > 100 * SILENCE, f"{playing:.2e} playing, {level:.2e} after the slow-down"


CHECKS = {"through": check_through, "pattern": check_pattern, "stop": check_stop}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CHECKS:
        sys.exit(__doc__)
    scene, reference_path, render_path = sys.argv[1:]
    reference, rate = left_channel(reference_path)
    render, render_rate = left_channel(render_path)
    name = os.path.basename(render_path)
    if rate != render_rate or len(reference) != len(render) or not reference:
        print(f"{name}: not the reference's shape")
        return 1
    ok, text = CHECKS[scene](reference, render, rate)
    print(f"{name}: {text}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
