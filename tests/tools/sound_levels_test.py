#!/usr/bin/env python3
"""Checks the committed sounds the way a player hears them: every clip the game plays is in the
playlist with a file; every clip of assets/audio (WAV, or Ogg Vorbis decoded by sox) is audible, unclipped and at its level (effects
near -6 dBFS peak, music below the effects); a clip that loops has no click or dropout at its seam.
"""
import array
import json
import math
import pathlib
import statistics
import subprocess
import tempfile
import unittest
import wave

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
AUDIO = ASSETS / "audio"
PLAYLIST = ASSETS / "resources" / "AudioManager.json"

# Clips the game's code plays by name; clips named in scene data (music tracks, audio sources)
# are read from the assets.
PLAYED_BY_CODE = ("Zandrel8bit", "select", "logo_tavra", "VADIVARAZA", "HURT", "CHARGE", "Shoot",
                  "explosion2", "explosion3", "AttackRefused")

FULL_SCALE = 32767
SILENT_DB = -40.0
EFFECT_PEAK_DB = (-9.0, -3.0)
LOUDNESS_WINDOW_S = 0.05   # short-term loudness: the loudest RMS over windows this long
SEAM_WINDOW_S = 0.005      # the steps next to the seam that a seam step is measured against
CLICK_FACTOR = 2.0         # a seam step this many times the typical step is heard as a click
DROPOUT_WINDOW_S = 0.05    # the stretch either side of the seam whose level is compared
DROPOUT_DB = -6.0          # the seam this far under the clip's RMS is heard as a gap


def db(x):
    return 20 * math.log10(x) if x > 0 else -math.inf


def rms(samples):
    return math.sqrt(sum(x * x for x in samples) / len(samples)) if samples else 0.0


def decoded(path, folder):
    """The clip as a WAV file: itself, or an Ogg Vorbis one decoded by sox into `folder`."""
    if path.suffix != ".ogg":
        return path
    wav = pathlib.Path(folder) / (path.stem + ".wav")
    subprocess.run(["sox", str(path), "-b", "16", str(wav)], check=True)
    return wav


class Clip:
    """A mono 16-bit clip (WAV, or Ogg Vorbis decoded) as integer samples and floats in -1..1."""

    def __init__(self, path, folder):
        with wave.open(str(decoded(path, folder))) as w:
            if w.getsampwidth() != 2 or w.getnchannels() != 1:
                raise ValueError(f"{path.name}: not mono 16-bit")
            self.rate = w.getframerate()
            self.raw = array.array("h", w.readframes(w.getnframes()))
        self.name = path.name
        self.samples = [x / 32768 for x in self.raw]

    def peak_db(self):
        return db(max(abs(x) for x in self.samples))

    def clipped(self):
        return sum(1 for x in self.raw if abs(x) >= FULL_SCALE)

    def loudness_db(self):
        n = max(1, int(LOUDNESS_WINDOW_S * self.rate))
        starts = range(0, max(1, len(self.samples) - n + 1), n // 2 or 1)
        return db(max(rms(self.samples[s:s + n]) for s in starts))

    def around_seam(self, seconds):
        """The last and first `seconds` of the clip, joined as the loop plays them."""
        n = int(seconds * self.rate)
        return self.samples[-n:] + self.samples[:n]

    def seam_click(self):
        """The step from the last sample to the first, over the typical step (the larger of the
        whole clip's and the seam's surroundings' RMS step)."""
        near = self.around_seam(SEAM_WINDOW_S)
        seam = len(near) // 2 - 1
        near_steps = [b - a for i, (a, b) in enumerate(zip(near, near[1:])) if i != seam]
        all_steps = [b - a for a, b in zip(self.samples, self.samples[1:])]
        typical = max(rms(near_steps), rms(all_steps), 1 / 32768)
        return abs(self.samples[0] - self.samples[-1]) / typical

    def seam_level_db(self):
        """The level around the seam relative to the whole clip's."""
        return db(rms(self.around_seam(DROPOUT_WINDOW_S))) - db(rms(self.samples))


def components(node):
    """Every object with a "type" anywhere in a JSON document."""
    if isinstance(node, dict):
        if "type" in node:
            yield node
        for value in node.values():
            yield from components(value)
    elif isinstance(node, list):
        for value in node:
            yield from components(value)


def read_json(path):
    try:
        return json.loads(path.read_text())
    except json.JSONDecodeError as e:
        raise ValueError(f"{path}: {e}") from e


def asset_components():
    for path in sorted(ASSETS.rglob("*.json")):
        yield from components(read_json(path))


def playlist():
    """Clip name -> file name."""
    facility = next(c for c in components(read_json(PLAYLIST))
                    if c["type"] == "AudioFacility")
    return {entry["Name"]: entry["File"] for entry in facility["Playlist"]}


def music_names():
    return {track["audioClip"] for c in asset_components() if c["type"] == "MusicController"
            for track in c.get("musicTracks", [])}


def looping_names():
    sources = {c["Clip"] for c in asset_components()
               if c["type"] == "AudioSource" and c.get("Loop")}
    return music_names() | sources


def played_names():
    sources = {c["Clip"] for c in asset_components() if c["type"] == "AudioSource"}
    return set(PLAYED_BY_CODE) | music_names() | sources


class SoundPlaylistTest(unittest.TestCase):
    longMessage = False

    def test_every_played_clip_is_listed_with_a_file(self):
        listed = playlist()
        for name in sorted(played_names()):
            with self.subTest(name=name):
                self.assertIn(name, listed, f"'{name}' is played but not in {PLAYLIST.name}")
                self.assertTrue((AUDIO / listed[name]).is_file(),
                                f"'{name}' names {listed[name]}, which is not in {AUDIO}")


class SoundLevelTest(unittest.TestCase):
    longMessage = False

    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            cls.clips = {p.name: Clip(p, folder) for p in sorted(AUDIO.iterdir())
                         if p.suffix in (".wav", ".ogg")}
        listed = playlist()
        music_files = {listed[n] for n in music_names() if n in listed}
        cls.loop_files = {listed[n] for n in looping_names() if n in listed}
        cls.music = [c for name, c in cls.clips.items() if name in music_files]
        cls.effects = [c for name, c in cls.clips.items() if name not in music_files]

    def test_there_are_music_and_effects(self):
        self.assertTrue(self.music, f"no music among {sorted(self.clips)}")
        self.assertTrue(self.effects, f"no effects among {sorted(self.clips)}")

    def test_audible_and_unclipped(self):
        for clip in self.clips.values():
            with self.subTest(clip=clip.name):
                self.assertGreater(clip.peak_db(), SILENT_DB,
                                   f"{clip.name} is silent: peak {clip.peak_db():.1f} dBFS")
                self.assertEqual(clip.clipped(), 0,
                                 f"{clip.name} has {clip.clipped()} samples at full scale")

    def test_effect_peaks_near_minus_6_dbfs(self):
        low, high = EFFECT_PEAK_DB
        for clip in self.effects:
            with self.subTest(clip=clip.name):
                peak = clip.peak_db()
                self.assertTrue(low <= peak <= high,
                                f"{clip.name}: peak {peak:.1f} dBFS, outside {low:g}..{high:g}")

    def test_music_lower_than_effects(self):
        quietest = min(self.effects, key=Clip.peak_db)
        loudness = statistics.median(c.loudness_db() for c in self.effects)
        for clip in self.music:
            with self.subTest(clip=clip.name):
                self.assertLess(clip.peak_db(), quietest.peak_db(),
                                f"{clip.name}: peak {clip.peak_db():.1f} dBFS, not under "
                                f"{quietest.name}'s {quietest.peak_db():.1f}")
                self.assertLess(clip.loudness_db(), loudness,
                                f"{clip.name}: loudness {clip.loudness_db():.1f} dBFS, not under "
                                f"the effects' median {loudness:.1f}")

    def test_the_menu_music_runs_45_s_before_it_repeats(self):
        # It plays through every run, so a short loop tires.
        clip = self.clips[playlist()["Zandrel8bit"]]
        self.assertGreaterEqual(len(clip.raw) / clip.rate, 45, f"{clip.name} is too short")

    def test_loops_without_click_or_gap(self):
        self.assertTrue(self.loop_files, "no looping clip found")
        for name in sorted(self.loop_files):
            with self.subTest(clip=name):
                self.assertIn(name, self.clips, f"{name} loops but is not in {AUDIO}")
                clip = self.clips[name]
                self.assertLess(clip.seam_click(), CLICK_FACTOR,
                                f"{name}: the seam step is {clip.seam_click():.1f} typical steps")
                self.assertGreater(clip.seam_level_db(), DROPOUT_DB,
                                   f"{name}: the seam is {-clip.seam_level_db():.1f} dB under "
                                   f"the clip's level")


if __name__ == "__main__":
    unittest.main()
