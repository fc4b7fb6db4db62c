#!/usr/bin/env python3
"""Generates the game's music loops and sound effects into assets/audio/ (mono, 22050 Hz): effects
as 16-bit WAV, music as Ogg Vorbis (encoded by sox), which SDL_mixer decodes itself and which keeps
the web build small.

Everything is synthesized here from a fixed seed, so the output is the same on every run:
pulse and triangle voices for melody and bass, noise and pitch sweeps for drums and effects.
Music loops wrap their note tails around to the start, so they loop without a seam.
Effects are levelled to sound equally loud with their peaks around -6 dBFS; the music sits lower.

Usage: tools/gen_sounds.py [--out DIR]   (default: assets/audio next to this script's folder)
"""
import argparse
import math
import os
import random
import struct
import subprocess
import sys
import wave

RATE = 22050
MUSIC_PEAK_DB = -11.0             # the bed under the effects
EFFECT_LOUDNESS_DB = -13.0        # short-term loudness that makes effects sound equally loud
EFFECT_PEAK_DB = (-8.5, -4.0)     # ...as far as their peaks stay around -6 dBFS
LOUDNESS_WINDOW = 0.05            # seconds: about what the ear sums a short sound over
OGG_QUALITY = 3                   # Vorbis quality of the music (sox -C), about 64 kbit/s


def midi(name):
    """'A4' -> 69, 'C#5' -> 73."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis, rest = semis + 1, rest[1:]
    elif rest.startswith("b"):
        semis, rest = semis - 1, rest[1:]
    return 12 * (int(rest) + 1) + semis


def freq(note):
    return 440.0 * 2 ** ((midi(note) - 69) / 12)


# --- voices: each returns a list of samples in -1..1 ---------------------------------------

def envelope(n, attack, release, sustain_from=None, sustain=1.0):
    """Linear attack, optional decay to `sustain`, linear release over the last `release` samples."""
    out = []
    for i in range(n):
        g = 1.0
        if i < attack:
            g = i / attack
        elif sustain_from is not None and i >= attack:
            d = min(1.0, (i - attack) / max(1, sustain_from))
            g = 1.0 + (sustain - 1.0) * d
        if i >= n - release:
            g *= (n - i) / release
        out.append(g)
    return out


def blep(t, dt):
    """The polynomial correction that rounds a jump at phase 0 over one sample either side."""
    if t < dt:
        t /= dt
        return 2 * t - t * t - 1
    if t > 1 - dt:
        t = (t - 1) / dt
        return t * t + 2 * t + 1
    return 0.0


def square(phase, dt, duty=0.5):
    """A pulse wave whose two edges are smoothed, so high notes do not fold back as whistles."""
    naive = 1.0 if phase < duty else -1.0
    return naive + blep(phase, dt) - blep((phase - duty) % 1.0, dt)


def pulse(f, seconds, duty=0.5, vibrato=0.0):
    n = int(seconds * RATE)
    env = envelope(n, int(0.004 * RATE), int(0.03 * RATE), int(0.08 * RATE), 0.7)
    out, phase = [], 0.0
    for i in range(n):
        fi = f * (1 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE))
        phase = (phase + fi / RATE) % 1.0
        # Zero-mean: a narrow pulse would otherwise carry a DC offset of 2 * duty - 1.
        out.append((square(phase, fi / RATE, duty) - (2 * duty - 1)) * env[i])
    return lowpass(out, 0.45)


def triangle(f, seconds):
    n = int(seconds * RATE)
    env = envelope(n, int(0.003 * RATE), int(0.02 * RATE))
    out, phase = [], 0.0
    for i in range(n):
        phase = (phase + f / RATE) % 1.0
        out.append((4 * abs(phase - 0.5) - 1) * env[i])
    return out


def sweep(f0, f1, seconds, shape="square", curve=1.0):
    """A tone gliding from f0 to f1 (exponentially when curve == 'exp')."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        fi = f0 * (f1 / f0) ** t if curve == "exp" else f0 + (f1 - f0) * t
        phase = (phase + fi / RATE) % 1.0
        if shape == "square":
            out.append(square(phase, fi / RATE))
        elif shape == "triangle":
            out.append(4 * abs(phase - 0.5) - 1)
        else:
            out.append(math.sin(2 * math.pi * phase))
    return out


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(samples, a):
    out, y = [], 0.0
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, a):
    low = lowpass(samples, a)
    return [x - l for x, l in zip(samples, low)]


def decay(samples, seconds_to_quiet, attack=0.002):
    """Exponential decay reaching -60 dB after `seconds_to_quiet`, with a short attack."""
    k = math.log(1000) / (seconds_to_quiet * RATE)
    a = max(1, int(attack * RATE))
    return [x * math.exp(-k * i) * min(1.0, i / a) for i, x in enumerate(samples)]


def fade_out(samples, seconds):
    n = min(len(samples), int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        out[len(out) - n + i] *= 1 - (i + 1) / n
    return out


def mix(*layers):
    n = max(len(layer) for layer, _ in layers)
    out = [0.0] * n
    for layer, gain in layers:
        for i, x in enumerate(layer):
            out[i] += gain * x
    return out


# --- drums ---------------------------------------------------------------------------------

def kick():
    body = decay(sweep(140, 42, 0.25, "sine", "exp"), 0.25)
    click = decay(lowpass(noise(random.Random(7), 0.01), 0.5), 0.01)
    return mix((body, 1.0), (click, 0.3))


def snare(rng):
    rattle = decay(highpass(noise(rng, 0.18), 0.15), 0.18)
    tone = decay(sweep(220, 160, 0.08, "sine"), 0.08)
    return mix((rattle, 0.8), (tone, 0.5))


def hat(rng, seconds=0.05):
    return decay(highpass(noise(rng, seconds), 0.6), seconds)


# --- music ---------------------------------------------------------------------------------

class Loop:
    """A buffer of an exact loop length; notes that run past the end continue at its start."""

    def __init__(self, bpm, bars):
        self.step = 60.0 / bpm / 4  # a sixteenth, in seconds
        self.steps = bars * 16
        self.samples = [0.0] * int(round(self.steps * self.step * RATE))

    def add(self, step, sound, gain):
        start = int(round(step * self.step * RATE))
        n = len(self.samples)
        for i, x in enumerate(sound):
            self.samples[(start + i) % n] += gain * x

    def seconds(self, steps):
        return steps * self.step

    def line(self, notes, voice, gain, start=0):
        """notes: [(name or None for a rest, length in sixteenths)], played back to back."""
        step = start
        for name, length in notes:
            if name:
                self.add(step, voice(freq(name), self.seconds(length) * 0.95), gain)
            step += length
        return step


def menu_music():
    # Calm, C major, 48 s before it repeats (a player hears it through every run): six sections of
    # four bars, C Am F G and A minor turns, the drums resting in the fifth.
    loop = Loop(bpm=120, bars=24)
    lead = lambda f, s: pulse(f, s, 0.5, vibrato=0.004)
    soft = lambda f, s: pulse(f, s, 0.25, vibrato=0.003)
    theme = [("E5", 4), ("G5", 2), ("E5", 2), ("D5", 4), ("C5", 4),
             ("A4", 6), ("C5", 2), ("E5", 8),
             ("F5", 4), ("E5", 2), ("D5", 2), ("C5", 4), ("A4", 4),
             ("B4", 4), ("D5", 4), ("G5", 8)]
    answer = [("G5", 4), ("A5", 2), ("G5", 2), ("E5", 4), ("C5", 4),
              ("E5", 6), ("D5", 2), ("C5", 8),
              ("A5", 4), ("G5", 2), ("F5", 2), ("E5", 4), ("D5", 4),
              ("D5", 4), ("B4", 4), ("C5", 8)]
    bridge = [("A4", 4), ("C5", 4), ("E5", 6), ("D5", 2),
              ("C5", 4), ("A4", 4), ("F4", 8),
              ("G4", 4), ("C5", 4), ("E5", 4), ("G5", 4),
              ("F5", 6), ("E5", 2), ("D5", 8)]
    calm = [("C5", 8), ("E5", 8), ("A4", 8), ("C5", 8), ("F4", 8), ("A4", 8), ("G4", 8), ("B4", 8)]
    progressions = {
        "C": [("C2", "G2", "C3", "G2"), ("A1", "E2", "A2", "E2"), ("F1", "C2", "F2", "C2"),
              ("G1", "D2", "G2", "D2")],
        "Am": [("A1", "E2", "A2", "E2"), ("F1", "C2", "F2", "C2"), ("C2", "G2", "C3", "G2"),
               ("G1", "D2", "G2", "D2")],
    }
    chords = {"C2": ("C4", "E4", "G4"), "A1": ("A3", "C4", "E4"), "F1": ("F3", "A3", "C4"),
              "G1": ("G3", "B3", "D4")}
    # (melody, its voice and gain, progression, drums)
    sections = [(theme, lead, 0.30, "C", True), (answer, lead, 0.28, "C", True),
                (bridge, soft, 0.30, "Am", True), (bridge, lead, 0.28, "Am", True),
                (calm, soft, 0.26, "C", False), (theme, lead, 0.30, "C", True)]
    rng = random.Random(11)
    for index, (melody, voice, level, progression, drums) in enumerate(sections):
        first = index * 4
        loop.line(melody, voice, level, first * 16)
        for bar in range(4):
            at = (first + bar) * 16
            bass = progressions[progression][bar]
            loop.line([(n, 4) for n in bass], triangle, 0.55, at)
            chord = chords[bass[0]]
            arp = [chord[i % 3] for i in (0, 1, 2, 1, 0, 1, 2, 1)]
            loop.line([(n, 2) for n in arp], lambda f, s: pulse(f, s, 0.125), 0.10, at)
            if not drums:
                continue
            loop.add(at, kick(), 0.6)
            loop.add(at + 8, kick(), 0.45)
            for s in range(2, 16, 4):
                loop.add(at + s, hat(rng), 0.12)
    return loop.samples


def game_music():
    # Driving, A minor: Am F C G | Am F G E at 150 BPM.
    loop = Loop(bpm=150, bars=8)
    lead = lambda f, s: pulse(f, s, 0.25, vibrato=0.003)
    loop.line([("A4", 2), ("C5", 2), ("E5", 2), ("A5", 2), ("G5", 2), ("E5", 2), ("C5", 2), ("E5", 2),
               ("F5", 4), ("E5", 2), ("D5", 2), ("C5", 4), ("A4", 4),
               ("G4", 2), ("C5", 2), ("E5", 2), ("G5", 2), ("E5", 4), ("C5", 4),
               ("D5", 6), ("B4", 2), ("G4", 8),
               ("A4", 2), ("C5", 2), ("E5", 2), ("A5", 2), ("B5", 2), ("A5", 2), ("G5", 2), ("E5", 2),
               ("F5", 4), ("A5", 4), ("C6", 4), ("A5", 4),
               ("B5", 4), ("G5", 2), ("B5", 2), ("D6", 4), ("B5", 4),
               ("G#5", 6), ("E5", 2), ("B4", 4), ("E5", 4)], lead, 0.26)
    roots = ["A", "F", "C", "G", "A", "F", "G", "E"]
    chords = {"A": ("A3", "C4", "E4"), "F": ("F3", "A3", "C4"), "C": ("C4", "E4", "G4"),
              "G": ("G3", "B3", "D4"), "E": ("E3", "G#3", "B3")}
    rng = random.Random(23)
    for bar, root in enumerate(roots):
        low = root + ("1" if root in "AGFE" else "2")
        high = root + ("2" if root in "AGFE" else "3")
        loop.line([(low if i % 2 == 0 else high, 2) for i in range(8)], triangle, 0.55, bar * 16)
        arp = [chords[root][i % 3] for i in range(16)]
        loop.line([(n, 1) for n in arp], lambda f, s: pulse(f, s, 0.125), 0.06, bar * 16)
        for s in (0, 8, 10):
            loop.add(bar * 16 + s, kick(), 0.7)
        for s in (4, 12):
            loop.add(bar * 16 + s, snare(rng), 0.45)
        for s in range(0, 16, 2):
            loop.add(bar * 16 + s, hat(rng), 0.14 if s % 4 else 0.08)
    for s in (13, 14, 15):  # a small fill into the top of the loop
        loop.add(7 * 16 + s, snare(rng), 0.3)
    return loop.samples


# --- effects -------------------------------------------------------------------------------

def shot_charge():
    n = int(0.9 * RATE)
    rise = sweep(180, 1100, 0.9, "square", "exp")
    wobble = [0.6 + 0.4 * math.sin(2 * math.pi * (8 + 20 * i / n) * i / RATE) for i in range(n)]
    tone = [x * w * min(1.0, i / (0.3 * RATE)) for i, (x, w) in enumerate(zip(rise, wobble))]
    return fade_out(lowpass(tone, 0.3), 0.06)


def shot_fire():
    zap = decay(sweep(1400, 160, 0.4, "square", "exp"), 0.4)
    blast = decay(lowpass(noise(random.Random(5), 0.4), 0.3), 0.3)
    return lowpass(mix((zap, 0.6), (blast, 0.7)), 0.5)


def enemy_hit():
    knock = decay(sweep(700, 260, 0.16, "square", "exp"), 0.16)
    crack = decay(highpass(noise(random.Random(9), 0.08), 0.3), 0.06)
    return lowpass(mix((knock, 0.7), (crack, 0.6)), 0.5)


def player_hurt():
    n = int(0.42 * RATE)
    tone = sweep(520, 150, 0.42, "square", "exp")
    shake = [x * (0.7 + 0.3 * math.sin(2 * math.pi * 28 * i / RATE)) for i, x in enumerate(tone)]
    return fade_out(lowpass(shake[:n], 0.35), 0.12)


def explosion():
    rng = random.Random(13)
    burst = noise(rng, 1.0)
    n = len(burst)
    out, y = [], 0.0
    for i, x in enumerate(burst):  # the filter closes as the blast dies away
        a = 0.5 * (1 - i / n) + 0.03
        y += a * (x - y)
        out.append(y)
    rumble = sweep(70, 30, 1.0, "sine", "exp")
    return decay(mix((out, 1.0), (rumble, 0.6)), 1.0, attack=0.004)


def attack_refused():
    """Two short low buzzes falling a tone: the attack is not ready."""
    buzz = lambda f: decay(pulse(f, 0.07, 0.25), 0.07, attack=0.003)
    return lowpass(buzz(196) + [0.0] * int(0.03 * RATE) + buzz(165), 0.4)


def melody(notes, seconds_per_step, voice=None, tail=0.25):
    voice = voice or (lambda f, s: mix((pulse(f, s, 0.5, 0.005), 0.6), (triangle(f / 2, s), 0.5)))
    out = []
    for name, steps in notes:
        out.extend(voice(freq(name), steps * seconds_per_step))
    return fade_out(out + [0.0] * int(tail * RATE), tail + 0.05)


def select():
    return melody([("G5", 1), ("D6", 3)], 0.06, lambda f, s: pulse(f, s, 0.125), tail=0.1)


def logo_developer():
    chime = lambda f, s: decay(mix((triangle(f, s), 0.7), (triangle(f * 2, s), 0.3)), s)
    return melody([("E5", 2), ("B5", 2), ("E6", 8)], 0.08, chime, tail=0.2)


def logo_publisher():
    return melody([("C4", 2), ("G4", 2), ("C5", 2), ("E5", 2), ("G5", 8)], 0.07, tail=0.3)


def helicopter():
    """A rotor: low rumbling noise chopped 12 times a second, silent at the loop's ends so that
    the engine sound loops without a seam."""
    body = lowpass(lowpass(noise(random.Random(21), 1.0), 0.08), 0.25)
    n = len(body)
    return [x * math.sin(math.pi * 12 * i / n) ** 4 for i, x in enumerate(body)]


MUSIC = {"music_menu": menu_music, "music_game": game_music}
LOOPS = {"helicopter": helicopter}  # looping effects: no soft edges, they would tick each turn
EFFECTS = {
    "shot_charge": shot_charge, "shot_fire": shot_fire,
    "enemy_hit": enemy_hit, "player_hurt": player_hurt, "explosion": explosion,
    "attack_refused": attack_refused,
    "select": select,
    "logo_developer": logo_developer, "logo_publisher": logo_publisher,
}


# --- levels and output ---------------------------------------------------------------------

def gain(decibels):
    return 10 ** (decibels / 20)


def peak(samples):
    top = max(abs(x) for x in samples)
    if top == 0:
        raise ValueError("silent sound")
    return top


def loudness(samples):
    """The loudest RMS over windows of LOUDNESS_WINDOW: how hard a short sound strikes the ear."""
    n = int(LOUDNESS_WINDOW * RATE)
    starts = range(0, max(1, len(samples) - n + 1), n // 2)
    return max(math.sqrt(sum(x * x for x in samples[s:s + n]) / len(samples[s:s + n])) for s in starts)


def scaled(samples, factor):
    return [x * factor for x in samples]


def level_music(samples):
    return scaled(samples, gain(MUSIC_PEAK_DB) / peak(samples))


def level_effect(samples):
    """Brings the effect to EFFECT_LOUDNESS_DB, moving its peak no further than EFFECT_PEAK_DB."""
    low, high = (gain(d) / peak(samples) for d in EFFECT_PEAK_DB)
    return scaled(samples, min(max(gain(EFFECT_LOUDNESS_DB) / loudness(samples), low), high))


def soft_edges(samples, seconds=0.002):
    """Ramps the first and last few milliseconds so an effect starts and stops without a click."""
    n = min(len(samples) // 2, int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        out[i] *= i / n
        out[-1 - i] *= i / n
    return out


# Each table with how its sounds are levelled and finished.
KINDS = ((MUSIC, level_music, list), (LOOPS, level_effect, list), (EFFECTS, level_effect, soft_edges))


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767))) for x in samples)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", metavar="DIR", default=os.path.join(root, "assets", "audio"), help="folder for the WAV files")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for table, level, finish in KINDS:
        for name, make in table.items():
            samples = level(finish(make()))
            wav = os.path.join(args.out, name + ".wav")
            write_wav(wav, samples)
            if table is MUSIC:
                ogg = os.path.join(args.out, name + ".ogg")
                subprocess.run(["sox", wav, "-C", str(OGG_QUALITY), ogg], check=True)
                os.remove(wav)
                print(f"{name}.ogg  {len(samples) / RATE:.2f} s")
            else:
                print(f"{name}.wav  {len(samples) / RATE:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
