#!/usr/bin/python3
# Usage: /usr/bin/python3 tools/make_sounds.py  -- rewrites assets/sounds/{pickup,drop,weld,click,unweld}.ogg
"""The game's five sound effects, synthesised with NumPy and encoded by oggenc.

Every run gives the same bytes: the noise comes from fixed seeds and oggenc gets a fixed
stream serial, so the committed files change only when this script does.
"""

import pathlib
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44_100
SERIAL = 1225
QUALITY = 4
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sounds"


def times(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def glide(start_hz, end_hz, t):
    """Phase of a tone that slides exponentially from start_hz to end_hz over t."""
    hz = start_hz * (end_hz / start_hz) ** (t / t[-1])
    return 2 * np.pi * np.cumsum(hz) / RATE


def envelope(t, attack, decay):
    """A linear rise over `attack` seconds, then an exponential fall with time constant `decay`."""
    rise = np.clip(t / attack, 0.0, 1.0)
    fall = np.exp(-np.maximum(t - attack, 0.0) / decay)
    return rise * fall


def lowpass(x, cutoff_hz):
    """One-pole low-pass: takes the edge off noise and harmonics."""
    a = 1.0 - np.exp(-2 * np.pi * cutoff_hz / RATE)
    y = np.empty_like(x)
    state = 0.0
    for i, sample in enumerate(x):
        state += a * (sample - state)
        y[i] = state
    return y


def finish(x, peak):
    """Fades the last 4 ms out (no click at the end) and scales to `peak` of full scale."""
    fade = min(len(x), int(0.004 * RATE))
    x = x.copy()
    x[-fade:] *= np.linspace(1.0, 0.0, fade)
    return x * (peak / np.max(np.abs(x)))


def pickup():
    # A soft rising blip.
    t = times(0.12)
    phase = glide(520, 880, t)
    tone = np.sin(phase) + 0.25 * np.sin(2 * phase)
    return finish(tone * envelope(t, 0.005, 0.04), 0.55)


def drop():
    # A low thud: a falling sine with a muffled knock on top.
    t = times(0.22)
    rng = np.random.default_rng(2)
    body = np.sin(glide(160, 55, t)) * envelope(t, 0.002, 0.06)
    knock = lowpass(rng.standard_normal(len(t)), 900) * envelope(t, 0.001, 0.012)
    return finish(np.tanh(1.5 * (body + 1.2 * knock)), 0.7)


def weld():
    # A crackly buzz: a mains-like hum under hiss and random sparks.
    t = times(0.45)
    rng = np.random.default_rng(3)
    hum = sum(np.sin(2 * np.pi * 120 * k * t) / k for k in range(1, 13))
    noise = rng.standard_normal(len(t))
    hiss = noise - lowpass(noise, 2500)
    sparks = np.zeros(len(t))
    pop = envelope(times(0.003), 0.0002, 0.0008)
    for start in np.flatnonzero(rng.random(len(t) - len(pop)) < 0.0025):
        sparks[start : start + len(pop)] += pop * rng.uniform(0.5, 1.0) * np.sign(rng.standard_normal())
    flicker = 0.75 + 0.25 * lowpass(rng.standard_normal(len(t)), 30) / 0.1
    shape = np.clip(t / 0.015, 0, 1) * np.clip((t[-1] - t) / 0.08, 0, 1)
    buzz = (0.5 * hum * np.clip(flicker, 0.3, 1.2) + 0.2 * hiss + 1.2 * sparks) * shape
    return finish(lowpass(buzz, 4500), 0.6)


def click():
    # A short dry click.
    t = times(0.035)
    rng = np.random.default_rng(4)
    ping = np.sin(2 * np.pi * 2200 * t) * envelope(t, 0.0005, 0.004)
    tick = rng.standard_normal(len(t)) * envelope(t, 0.0002, 0.0008)
    return finish(lowpass(ping + 0.5 * tick, 9000), 0.5)


def unweld():
    # A descending zap.
    t = times(0.3)
    phase = glide(1600, 180, t) + 0.6 * np.sin(2 * np.pi * 35 * t)
    zap = np.tanh(3 * np.sin(phase)) * envelope(t, 0.003, 0.1)
    return finish(lowpass(zap, 5000), 0.55)


def write_ogg(name, samples, scratch):
    wav = scratch / f"{name}.wav"
    with wave.open(str(wav), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(np.round(samples * 32767).astype("<i2").tobytes())
    target = OUT / f"{name}.ogg"
    subprocess.run(
        ["oggenc", "--quiet", f"--serial={SERIAL}", f"--quality={QUALITY}", "-o", str(target), str(wav)],
        check=True,
    )
    print(f"{target.relative_to(OUT.parent.parent)}: {len(samples) / RATE:.3f} s")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, make in [("pickup", pickup), ("drop", drop), ("weld", weld), ("click", click), ("unweld", unweld)]:
            write_ogg(name, make(), pathlib.Path(scratch))


if __name__ == "__main__":
    main()
