#!/usr/bin/python3
# Usage: /usr/bin/python3 tools/make_music.py  -- rewrites assets/sounds/Acoustic Circuits02.ogg
"""The game's looping background music, synthesised with NumPy and encoded by oggenc.

A little waltz in G major at 90 beats a minute, 40 bars, 80 seconds: a nylon guitar picks the
chords, a harp and a mandolin take turns at the tune, a pizzicato bass, a soft bell and a quiet
pad fill it out. Form: intro, A, A (closing), B (the bridge, on the mandolin), A' (with the
bell), and a turnaround that leads back to the intro. It peaks at -12.5 dBFS, far under the
sound effects, so they stay clear over it.

The piece loops: everything is rendered on a circle of exactly one loop. Notes that ring
past the end are folded back onto the start, and the body resonance, the reverb and the
master filter are circular convolutions, so the last sample leads into the first.

Every run gives the same bytes: the humanising, the string noise and the reverb come from
fixed seeds and oggenc gets a fixed stream serial.
"""

import pathlib
import subprocess
import tempfile
import wave
from typing import NamedTuple

import numpy as np

RATE = 44_100
SERIAL = 1226
QUALITY = 3
SEED = 2412
OUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sounds" / "Acoustic Circuits02.ogg"

BEAT = RATE * 60 // 90  # 90 beats a minute: exactly 29400 samples, three to a bar
PEAK = 10 ** (-12.5 / 20)  # the effects peak between -8 and -3 dBFS

# Notes may start a little early (humanising) or ring on after the loop's end.
HEAD = RATE // 10
TAIL = 8 * RATE


# --- the score ------------------------------------------------------------------------------


class Section(NamedTuple):
    """A stretch of the piece: its chords, its tune (and who plays it), its bell line."""

    chords: str
    tune: str = ""
    lead: str = ""
    bell: str = ""
    bass: tuple = (0,)  # the beats of a bar on which the bass plays (root, then fifth)
    pad: bool = False


SCORE = [
    # intro: the bell hints at the tune over the picking
    Section(
        chords="G | Em | C | D7",
        bell="D6:1.5 B5:.5 G5:1 | E6:1.5 D6:.5 B5:1 | r:3 | r:3",
        bass=(0, 2),
    ),
    # A: the tune, ending on the dominant
    Section(
        chords="G | Em | C | D | G | Em | Am7 | D7",
        tune="D5:1.5 B4:.5 G4:1 | E5:1.5 D5:.5 B4:1 | C5:1 E5:1 G5:1 | F#5:2 E5:1"
        " | D5:1.5 B4:.5 G4:1 | G5:1.5 F#5:.5 E5:1 | E5:1.5 D5:.5 C5:1 | A4:2.5 r:.5",
        lead="harp",
    ),
    # A again, reaching higher and stepping down home
    Section(
        chords="G | Em | C | D | Bm | C | Am7:2 D7:1 | G",
        tune="D5:1.5 B4:.5 G4:1 | E5:1.5 D5:.5 B4:1 | C5:1 E5:1 G5:1 | A5:2 F#5:1"
        " | F#5:1.5 E5:.5 D5:1 | E5:1.5 D5:.5 C5:1 | C5:1.5 B4:.5 A4:1 | G4:3",
        lead="harp",
        bell="r:3 | r:3 | r:3 | r:3 | r:3 | r:3 | r:3 | G5:3",
    ),
    # B: the bridge, long notes on the mandolin over the pad
    Section(
        chords="C | D | Bm | Em | C | G/B | Am7 | D7",
        tune="G5:2 E5:1 | F#5:2 D5:1 | D5:1.5 E5:.5 F#5:1 | G5:3"
        " | E5:2 C5:1 | D5:2 B4:1 | C5:1 B4:1 A4:1 | A4:1 B4:1 C5:1",
        lead="mandolin",
        bass=(0, 2),
        pad=True,
    ),
    # A': the tune once more, higher at its peak, the bell an octave above
    Section(
        chords="G | Em | C | D | Bm | C | Am7:2 D7:1 | G",
        tune="D5:1.5 B4:.5 G4:1 | E5:1.5 D5:.5 B4:1 | C5:1 E5:1 G5:1 | A5:2 F#5:1"
        " | F#5:1.5 G5:.5 A5:1 | G5:1.5 E5:.5 C5:1 | C5:1.5 B4:.5 A4:1 | G4:3",
        lead="harp",
        bell="D6:3 | E6:3 | C6:1 E6:1 G6:1 | A6:2 F#6:1 | F#6:3 | G6:3 | C6:2 A5:1 | G5:3",
        bass=(0, 2),
        pad=True,
    ),
    # turnaround: the bell echoes the close and the dominant leads back to the top
    Section(
        chords="C | G | Am7 | D7",
        bell="E6:1.5 D6:.5 C6:1 | B5:3 | C6:1.5 B5:.5 A5:1 | F#5:1.5 A5:.5 C6:1",
        bass=(0, 2),
    ),
]

# Guitar voicings: the bass string, then three upper notes kept close from chord to chord.
VOICINGS = {
    "G": ("G2", "G3 B3 D4"),
    "Em": ("E2", "G3 B3 E4"),
    "C": ("C3", "G3 C4 E4"),
    "D": ("D3", "F#3 A3 D4"),
    "D7": ("D3", "F#3 A3 C4"),
    "Bm": ("B2", "F#3 B3 D4"),
    "Am7": ("A2", "G3 C4 E4"),
    "G/B": ("B2", "G3 B3 D4"),
}
# The pizzicato bass: root and fifth, an octave under the guitar's bass string.
BASS = {
    "G": ("G1", "D2"),
    "Em": ("E1", "B1"),
    "C": ("C2", "G1"),
    "D": ("D2", "A1"),
    "D7": ("D2", "A1"),
    "Bm": ("B1", "F#1"),
    "Am7": ("A1", "E1"),
    "G/B": ("B1", "D2"),
}
# Fingerpicking in eighths: the bass string, then the upper notes up and back.
PICKING = (0, 1, 2, 3, 2, 1)
PICK_ACCENT = (0.9, 0.58, 0.7, 0.66, 0.7, 0.6)


def hz(name):
    """The frequency of a note such as "F#5" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[name[0]]
    steps += name.count("#") - name.count("b")
    octave = int(name.lstrip("ABCDEFG#b"))
    return 440.0 * 2 ** ((steps + 12 * (octave - 4)) / 12)


def timeline(line):
    """Parses "D5:1.5 B4:.5 | ..." into (beat, item, beats); checks that every bar is full.

    An item without a length fills a whole bar.
    """
    events = []
    beat = 0.0
    for number, bar in enumerate(line.split("|")):
        start = beat
        for token in bar.split():
            item, _, beats = token.partition(":")
            beats = beats or "3"
            events.append((beat, item, float(beats)))
            beat += float(beats)
        if beat - start != 3:
            raise SystemExit(f"bar {number + 1} of '{line}' holds {beat - start} beats")
    return events, beat


# --- the instruments ------------------------------------------------------------------------


def string(freq, seconds, rng, *, t60, stretch, cutoff, position, rough, velocity):
    """A plucked string (Karplus-Strong).

    The loop filter averages neighbouring samples (weight `stretch` on the older one), so the
    upper harmonics die faster than the fundamental; `t60` is the fundamental's decay time,
    `cutoff` how bright the pluck is, `position` where along the string it is plucked and
    `rough` how much noise the finger or pick adds to the string's shape.
    """
    # The loop runs on a whole number of samples; reading its output a little faster or
    # slower then tunes it exactly, and every note keeps the same brightness.
    period = int(round(RATE / freq - stretch))
    looped = RATE / (period + stretch)
    gain = 10 ** (-3 / (looped * t60))

    # The string's shape at the pluck: a bend at `position`, roughened by a little noise.
    place = np.arange(period) / period
    bend = np.minimum(place / position, (1 - place) / (1 - position))
    rough = rng.standard_normal(period) * rough
    bins = np.fft.rfftfreq(period, 1 / RATE)
    shape = np.fft.irfft(np.fft.rfft(bend + rough) / (1 + (bins / cutoff) ** 2), period)
    shape -= shape.mean()
    shape *= velocity / np.max(np.abs(shape))

    length = int(seconds * RATE)
    read = np.arange(length) * (freq / looped)
    # The string is a loop: the sample before its first is its last.
    y = np.zeros(1 + int(read[-1]) + 2)
    y[0] = shape[-1]
    y[1 : 1 + period] = shape[: len(y) - 1]
    for start in range(1 + period, len(y), period):
        n = min(period, len(y) - start)
        back = start - period
        y[start : start + n] = gain * ((1 - stretch) * y[back : back + n] + stretch * y[back - 1 : back - 1 + n])
    y = np.interp(read, np.arange(len(y) - 1), y[1:])
    # A fingertip's touch: the string is let go over about a millisecond, not in one sample.
    touch = int(0.0012 * RATE)
    y[:touch] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, touch))
    return y


def damped(y, after, tau):
    """Lets a note ring for `after` seconds, then stops it with a finger (time constant `tau`)."""
    t = np.arange(len(y)) / RATE
    end = min(len(y), int((after + 7 * tau) * RATE))
    return (y * np.exp(-np.maximum(t - after, 0) / tau))[:end]


def guitar(freq, ring, rng, velocity):
    """Nylon strings: warm, plucked near the bridge, damped at the chord change."""
    t60 = 3.2 * (196 / freq) ** 0.4
    y = string(freq, ring + 0.8, rng, t60=t60, stretch=0.12, cutoff=3500 + 3000 * velocity, position=0.17, rough=0.4,
               velocity=velocity)
    return damped(y, ring, 0.12)


def harp(freq, ring, rng, velocity):
    """A harp string: round, long-ringing."""
    y = string(freq, ring + 1.2, rng, t60=4.5 * (392 / freq) ** 0.3, stretch=0.05, cutoff=4000 + 3000 * velocity,
               position=0.32, rough=0.25, velocity=velocity)
    return damped(y, ring, 0.25)


def mandolin(freq, ring, rng, velocity):
    """A mandolin's pair of strings, a hair apart in tune and in time: bright and short."""
    pair = np.zeros(int((ring + 0.6) * RATE) + 200)
    for cents, lag in ((-3.0, 0), (3.0, int(0.0025 * RATE))):
        y = string(freq * 2 ** (cents / 1200), ring + 0.6, rng, t60=1.3, stretch=0.06,
                   cutoff=4000 + 2500 * velocity, position=0.12, rough=0.5, velocity=velocity * 0.6)
        pair[lag : lag + len(y)] += y
    return damped(pair, ring, 0.09)


def pizzicato(freq, ring, rng, velocity):
    """A plucked double bass: dark, short."""
    y = string(freq, ring + 0.5, rng, t60=2.0, stretch=0.45, cutoff=500 + 300 * velocity, position=0.22, rough=0.15,
               velocity=velocity)
    return damped(y, ring, 0.1)


def bell(freq, seconds, rng, velocity):
    """A soft bell, struck with felt: mostly its fundamental, a shimmer of partials above,
    and the two channels a hair apart in tune so it gently beats."""
    t = np.arange(int(seconds * RATE)) / RATE
    partials = ((1.0, 1.0, 1.6), (2.0, 0.28, 0.7), (3.0, 0.09, 0.35), (4.16, 0.05, 0.18), (5.43, 0.025, 0.08))
    out = np.zeros((2, len(t)))
    for channel, cents in ((0, -1.5), (1, 1.5)):
        tuned = freq * 2 ** (cents / 1200)
        for ratio, amp, tau in partials:
            phase = rng.uniform(0, 2 * np.pi)
            out[channel] += amp * np.exp(-t / tau) * np.sin(2 * np.pi * tuned * ratio * t + phase)
    attack = int(0.004 * RATE)
    out[:, :attack] *= np.linspace(0, 1, attack)
    return out * velocity


def pad(freq, hold, rng, velocity):
    """A soft bowed pad: a few falling harmonics, two voices slightly apart, slow in and out."""
    attack, release = 0.8, 1.4
    t = np.arange(int((hold + release) * RATE)) / RATE
    rise = 0.5 - 0.5 * np.cos(np.pi * np.clip(t / attack, 0, 1))
    fall = 0.5 + 0.5 * np.cos(np.pi * np.clip((t - hold) / release, 0, 1))
    out = np.zeros((2, len(t)))
    for channel, cents in ((0, -5.0), (1, 5.0)):
        tuned = freq * 2 ** (cents / 1200)
        for k in range(1, 8):
            amp = k**-1.6 * np.exp(-k * tuned / 2200)
            out[channel] += amp * np.sin(2 * np.pi * k * tuned * t + rng.uniform(0, 2 * np.pi))
    breath = 1 + 0.06 * np.sin(2 * np.pi * 0.23 * t + rng.uniform(0, 2 * np.pi))
    return out * rise * fall * breath * velocity


LEADS = {"harp": harp, "mandolin": mandolin}
# Where the players sit: the guitar a little left, the tune a little right, the bell answering
# from the left; the bass and the pad in the middle.
TUNE_PAN = 0.25
BELL_PAN = -0.35


# --- playing the score ----------------------------------------------------------------------


class Bus:
    """One instrument's stereo track over the loop, with room for early starts and tails."""

    def __init__(self, length):
        self.length = length
        self.data = np.zeros((2, HEAD + length + TAIL))

    def add(self, at, note, pan):
        """Places a note (mono, panned; or already stereo) starting at sample `at` of the loop."""
        if note.ndim == 1:
            angle = (pan + 1) * np.pi / 4
            note = np.outer([np.cos(angle), np.sin(angle)], note)
        start = HEAD + at
        self.data[:, start : start + note.shape[1]] += note

    def folded(self):
        """The track on the circle: what rang past the end is added onto the start."""
        index = (np.arange(self.data.shape[1]) - HEAD) % self.length
        return np.stack([np.bincount(index, weights=channel, minlength=self.length) for channel in self.data])


class Player:
    """Plays the score with a human touch: a seeded wobble in timing and in strength."""

    def __init__(self, length):
        self.rng = np.random.default_rng(SEED)
        self.buses = {name: Bus(length) for name in ("guitar", "harp", "mandolin", "bass", "bell", "pad")}

    def when(self, beat, spread):
        """The sample at which a note on `beat` starts, `spread` seconds off the grid or so."""
        return int(round(beat * BEAT + np.clip(self.rng.normal(0, spread), -2.5 * spread, 2.5 * spread) * RATE))

    def strength(self, velocity):
        """How hard a note meant at `velocity` is actually played."""
        return velocity * float(np.exp(self.rng.normal(0, 0.08)))

    def play(self, bus, make, note, beat, ring, velocity, pan, spread=0.006):
        """Plays `note` on an instrument from `beat` on, letting it ring for `ring` seconds."""
        at = self.when(beat, spread)
        sound = make(hz(note), ring, self.rng, min(1.0, self.strength(velocity)))
        self.buses[bus].add(at, sound, pan + self.rng.uniform(-0.05, 0.05))

    def section(self, start, section, loudness):
        chords, beats = timeline(section.chords)
        self.picking(start, chords, loudness)
        self.bass(start, chords, section.bass, loudness)
        if section.pad:
            self.pad(start, chords, loudness)
        if section.tune:
            self.tune(start, timeline(section.tune)[0], section.lead, loudness)
        if section.bell:
            self.bell(start, timeline(section.bell)[0], loudness)
        return start + beats

    def picking(self, start, chords, loudness):
        for chord_beat, chord, beats in chords:
            bass, upper = VOICINGS[chord]
            notes = [bass, *upper.split()]
            for eighth in range(int(beats * 2)):
                beat = chord_beat + eighth / 2
                place = int(beat % 3 * 2)
                # A chord that changes within the bar starts on its bass string.
                pick = PICKING[place] if eighth else 0
                accent = PICK_ACCENT[place] if eighth else max(0.85, PICK_ACCENT[place])
                ring = (chord_beat + beats - beat) * BEAT / RATE + 0.05
                pan = -0.3 if pick == 0 else -0.15 + 0.05 * pick
                self.play("guitar", guitar, notes[pick], start + beat, ring, 0.8 * loudness * accent, pan)

    def bass(self, start, chords, beats_played, loudness):
        for chord_beat, chord, beats in chords:
            root, fifth = BASS[chord]
            bar_beat = chord_beat % 3
            for beat in beats_played:
                if beat < bar_beat or beat >= bar_beat + beats:
                    continue
                note = root if beat == bar_beat else fifth
                self.play("bass", pizzicato, note, start + chord_beat + beat - bar_beat, 1.3 * BEAT / RATE,
                          0.9 * loudness * (1.0 if beat == bar_beat else 0.8), 0.0)

    def pad(self, start, chords, loudness):
        # Each voice holds its note for as long as the chords keep it.
        voices = [[] for _ in range(3)]
        for chord_beat, chord, beats in chords:
            for voice, note in zip(voices, VOICINGS[chord][1].split()):
                if voice and voice[-1][0] == note:
                    voice[-1][2] += beats
                else:
                    voice.append([note, chord_beat, beats])
        for voice in voices:
            for note, beat, beats in voice:
                at = int(round((start + beat) * BEAT))
                self.buses["pad"].add(at, pad(hz(note), beats * BEAT / RATE, self.rng, loudness), 0.0)

    def tune(self, start, notes, lead, loudness):
        pitches = [hz(note) for _, note, _ in notes if note != "r"]
        low, high = np.log(min(pitches)), np.log(max(pitches))
        for beat, note, beats in notes:
            if note == "r":
                continue
            # Higher notes sing out a little, and the downbeats lean.
            lift = (np.log(hz(note)) - low) / (high - low)
            velocity = loudness * (0.72 + 0.2 * lift + (0.08 if beat % 3 == 0 else 0.0))
            if lead == "mandolin" and beats >= 2:
                self.tremolo(start + beat, note, beats, velocity)
                continue
            ring = beats * BEAT / RATE + (0.5 if lead == "harp" else 0.05)
            # The tune sits a hair behind the beat.
            laid_back = 0.008 * RATE / BEAT
            self.play(lead, LEADS[lead], note, start + beat + laid_back, ring, velocity, TUNE_PAN, 0.008)

    def tremolo(self, beat, note, beats, velocity):
        # Six strokes a beat, down and up, swelling and easing over the note.
        strokes = int(beats * 6)
        for k in range(strokes):
            swell = 0.8 + 0.25 * np.sin(np.pi * k / strokes)
            stroke = velocity * swell * (1.0 if k % 2 == 0 else 0.78)
            ring = BEAT / 6 / RATE + (0.25 if k == strokes - 1 else 0.01)
            self.play("mandolin", mandolin, note, beat + k / 6, ring, stroke, TUNE_PAN, 0.004)

    def bell(self, start, notes, loudness):
        for beat, note, beats in notes:
            if note != "r":
                ring = max(3.0, beats * BEAT / RATE + 2.0)
                self.play("bell", bell, note, start + beat, ring, 0.8 * loudness, BELL_PAN)


# --- the room and the mix -------------------------------------------------------------------


def circular(signal, response):
    """Convolves a loop with an impulse response, wrapping around the loop's end."""
    n = signal.shape[-1]
    padded = np.zeros(n)
    padded[: len(response)] = response
    return np.fft.irfft(np.fft.rfft(signal) * np.fft.rfft(padded), n)


def guitar_body():
    """The guitar's wooden box: the direct sound plus its ringing air and plate modes."""
    t = np.arange(int(0.4 * RATE)) / RATE
    response = np.zeros(len(t))
    response[0] = 1.0
    modes = ((102, 0.6, 0.07), (200, 0.5, 0.05), (390, 0.4, 0.03), (560, 0.3, 0.02), (1150, 0.2, 0.01),
             (2400, 0.25, 0.004))
    for freq, boost, tau in modes:
        # A mode that lifts its own frequency by `boost` times the direct sound.
        response += boost * 2 / (tau * RATE) * np.exp(-t / tau) * np.cos(2 * np.pi * freq * t)
    return response


def room(rng):
    """A warm room's reverb for each ear: decaying noise, the highs dying sooner than the lows."""
    seconds = 3.2
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    bins = np.fft.rfftfreq(n, 1 / RATE)
    bands = ((0, 300, 2.4), (300, 1200, 2.1), (1200, 4000, 1.6), (4000, 9000, 1.0), (9000, RATE / 2, 0.5))
    ears = []
    for _ in range(2):
        response = np.zeros(n)
        spectrum = np.fft.rfft(rng.standard_normal(n))
        for low, high, t60 in bands:
            # Overlapping raised-cosine bands on a log axis, so the crossovers are smooth.
            centre = np.log(np.maximum(bins, 1.0))
            edge = np.clip((centre - np.log(max(low, 1.0))) / 0.4 + 0.5, 0, 1) * np.clip(
                (np.log(high) - centre) / 0.4 + 0.5, 0, 1)
            band = np.fft.irfft(spectrum * np.sin(np.pi / 2 * edge) ** 2, n)
            response += band * 10 ** (-3 * t / t60)
        predelay = int(0.018 * RATE)
        response = np.concatenate([np.zeros(predelay), response[: n - predelay]])
        response[predelay : predelay + int(0.01 * RATE)] *= np.linspace(0, 1, int(0.01 * RATE))
        ears.append(response / np.sqrt(np.sum(response**2)))
    return ears


def master_filter(mix):
    """Takes out rumble and DC under 35 Hz and lifts the strings' sparkle above 2.5 kHz a
    little, as their wooden bodies do, around the loop."""
    n = mix.shape[-1]
    bins = np.fft.rfftfreq(n, 1 / RATE)
    highpass = (bins / 35) ** 4 / (1 + (bins / 35) ** 4)
    presence = 1 + 0.8 * (bins / 2500) ** 2 / (1 + (bins / 2500) ** 2)
    return np.fft.irfft(np.fft.rfft(mix) * highpass * presence, n)


# Each instrument's level in the mix and how much of it goes to the room.
LEVELS = {"guitar": (0.5, 0.22), "harp": (0.58, 0.35), "mandolin": (0.75, 0.3), "bass": (0.5, 0.08),
          "bell": (0.08, 0.5), "pad": (0.02, 0.5)}
WET = 0.75


def render():
    """The whole loop as stereo floats, peaking at PEAK."""
    beats = sum(timeline(section.chords)[1] for section in SCORE)
    length = int(beats * BEAT)
    player = Player(length)
    start = 0.0
    # Gentle at the top and in the turnaround, fullest in the bridge and the last A.
    for section, loudness in zip(SCORE, (0.85, 0.85, 0.9, 1.0, 1.0, 0.85)):
        start = player.section(start, section, loudness)

    rng = np.random.default_rng(SEED + 1)
    dry = np.zeros((2, length))
    send = np.zeros(length)
    for name, bus in player.buses.items():
        track = bus.folded()
        if name == "guitar":
            body = guitar_body()
            track = np.stack([circular(channel, body) for channel in track])
        level, reverb = LEVELS[name]
        dry += level * track
        send += level * reverb * track.mean(axis=0)
    wet = np.stack([circular(send, ear) for ear in room(rng)])
    mix = master_filter(dry + WET * wet)
    return mix * (PEAK / np.max(np.abs(mix)))


def write_ogg(samples, scratch):
    wav = scratch / "music.wav"
    with wave.open(str(wav), "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(np.round(samples.T * 32767).astype("<i2").tobytes())
    subprocess.run(
        ["oggenc", "--quiet", f"--serial={SERIAL}", f"--quality={QUALITY}", "-o", str(OUT), str(wav)],
        check=True,
    )
    print(f"{OUT.relative_to(OUT.parent.parent.parent)}: {samples.shape[1] / RATE:.3f} s")


def main():
    OUT.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        write_ogg(render(), pathlib.Path(scratch))


if __name__ == "__main__":
    main()
