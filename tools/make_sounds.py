#!/usr/bin/python3
# Synthesises every sound and both pieces of music the game plays into assets/sounds/; same bytes on
# every run.
"""Remake the game's sounds: `tools/make_sounds.py` (needs Debian's python3-numpy and vorbis-tools).

Everything is made from code: sine and square tones, filtered noise and envelopes, with noise from a
seeded generator, so running it twice gives identical files. Each sound is written as a 44,100 Hz
mono WAV, then encoded to OGG Vorbis by oggenc with a fixed stream serial number. The two themes are
rendered into a ring: a note that runs past the end goes on at the start, so the loop has no seam.
"""

import subprocess
import tempfile
import wave
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "assets" / "sounds"
RATE = 44100
QUALITY = {"effect": "3", "music": "1"}


def seconds(n):
    return int(round(n * RATE))


def timeline(duration):
    return np.arange(seconds(duration)) / RATE


def envelope(n, attack, release, hold=0.0):
    """Linear attack, optional hold, exponential release over n samples."""
    t = np.arange(n) / RATE
    env = np.minimum(1.0, t / max(attack, 1e-4))
    decay_from = attack + hold
    tail = np.exp(-np.maximum(t - decay_from, 0.0) / max(release, 1e-4))
    return env * tail


def fade_out(sound, length=0.01):
    """The last few milliseconds go to silence, so an effect never ends on a click."""
    n = min(len(sound), seconds(length))
    sound[-n:] *= np.linspace(1.0, 0.0, n)
    return sound


def tone(freq, duration, shape="sine", phase=0.0):
    t = timeline(duration)
    f = np.broadcast_to(freq, t.shape) if np.ndim(freq) else np.full(t.shape, float(freq))
    angle = 2 * np.pi * np.cumsum(f) / RATE + phase
    if shape == "sine":
        return np.sin(angle)
    if shape == "square":
        # A square softened by its first harmonics only: bright but not harsh.
        return sum(np.sin(k * angle) / k for k in (1, 3, 5, 7)) * (4 / np.pi) * 0.8
    if shape == "triangle":
        return sum(((-1) ** (i)) * np.sin(k * angle) / (k * k) for i, k in enumerate((1, 3, 5, 7))) * 0.81
    raise ValueError(shape)


def noise(duration, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, seconds(duration))


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff in Hz, fixed or per sample."""
    cut = np.broadcast_to(cutoff, signal.shape) if np.ndim(cutoff) else np.full(signal.shape, float(cutoff))
    alpha = 1.0 - np.exp(-2 * np.pi * cut / RATE)
    out = np.empty_like(signal)
    y = 0.0
    for i, (x, a) in enumerate(zip(signal, alpha)):
        y += a * (x - y)
        out[i] = y
    return out


def normalise(sound, peak):
    return sound * (peak / max(np.max(np.abs(sound)), 1e-9))


def note(name):
    """Frequency of a note such as "A4" or "C#5"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


# The effects, each a short sound played once from the pass that causes it.


def jump():
    d = 0.16
    f = np.linspace(330, 880, seconds(d))
    return fade_out(normalise(tone(f, d, "square") * envelope(seconds(d), 0.004, 0.05), 0.55))


def land():
    d = 0.12
    thud = tone(np.linspace(140, 60, seconds(d)), d) * envelope(seconds(d), 0.002, 0.03)
    dust = lowpass(noise(d, 11), 1800) * envelope(seconds(d), 0.001, 0.02)
    return fade_out(normalise(thud + 0.8 * dust, 0.6))


def fan_placed():
    d = 0.14
    click = lowpass(noise(d, 21), 5000) * envelope(seconds(d), 0.0005, 0.008)
    clunk = tone(220, d, "square") * envelope(seconds(d), 0.002, 0.03)
    return fade_out(normalise(click + 0.5 * clunk, 0.6))


def fan_aimed(strength):
    """A whoosh that rises: a stronger fan is longer, brighter and louder."""
    d = 0.25 + 0.25 * strength
    n = seconds(d)
    sweep = np.linspace(400 + 600 * strength, 1500 + 3500 * strength, n)
    whoosh = lowpass(noise(d, 31), sweep) * envelope(n, 0.05, 0.08 + 0.1 * strength, hold=0.05)
    hum = tone(110 + 110 * strength, d, "triangle") * envelope(n, 0.02, 0.1)
    return fade_out(normalise(whoosh + 0.3 * hum, 0.35 + 0.35 * strength))


def fan_air():
    """A second of soft wind that loops without a seam: noise made periodic by building it from
    whole cycles of the loop's length."""
    n = seconds(1.0)
    rng = np.random.default_rng(41)
    spectrum = np.zeros(n // 2 + 1, dtype=complex)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    band = (freqs > 150) & (freqs < 1800)
    weights = np.where(band, 1.0 / np.sqrt(np.maximum(freqs, 1.0)), 0.0)
    spectrum[:] = weights * np.exp(2j * np.pi * rng.uniform(0, 1, len(freqs)))
    wind = np.fft.irfft(spectrum, n)
    # A slow swell of the same period keeps it alive without breaking the loop.
    swell = 0.8 + 0.2 * np.sin(2 * np.pi * np.arange(n) / n)
    return normalise(wind * swell, 0.3)


def arpeggio(names, step, ring, shape="sine", peak=0.6):
    total = step * (len(names) - 1) + ring
    out = np.zeros(seconds(total))
    for i, name in enumerate(names):
        start = seconds(step * i)
        n = seconds(ring)
        bell = tone(note(name), ring, shape) + 0.3 * tone(2 * note(name), ring)
        out[start:start + n] += bell * envelope(n, 0.003, ring / 4)
    return fade_out(normalise(out, peak))


def level_cleared():
    return arpeggio(["C5", "E5", "G5", "C6"], 0.09, 0.6, peak=0.7)


def tick():
    d = 0.07
    wood = tone(1400, d) * envelope(seconds(d), 0.0005, 0.012)
    knock = lowpass(noise(d, 51), 3000) * envelope(seconds(d), 0.0005, 0.004)
    return fade_out(normalise(wood + 0.5 * knock, 0.55))


def time_out():
    d = 0.8
    f = np.linspace(440, 110, seconds(d))
    buzz = tone(f, d, "square") + 0.5 * tone(f * 1.5, d, "square")
    return fade_out(normalise(buzz * envelope(seconds(d), 0.01, 0.3, hold=0.2), 0.6))


def restart():
    d = 0.3
    f = np.linspace(200, 700, seconds(d))
    sweep = tone(f, d, "triangle") * envelope(seconds(d), 0.01, 0.1, hold=0.1)
    air = lowpass(noise(d, 61), np.linspace(500, 4000, seconds(d))) * envelope(seconds(d), 0.05, 0.1)
    return fade_out(normalise(sweep + 0.4 * air, 0.5))


def pause():
    return arpeggio(["E5", "A4"], 0.07, 0.18, "triangle", 0.5)


def resume():
    return arpeggio(["A4", "E5"], 0.07, 0.18, "triangle", 0.5)


def menu_move():
    d = 0.05
    return fade_out(normalise(tone(990, d, "triangle") * envelope(seconds(d), 0.002, 0.012), 0.4))


def menu_confirm():
    return arpeggio(["G5", "D6"], 0.05, 0.16, "square", 0.45)


def end_screen():
    melody = [("C5", 0.0), ("E5", 0.18), ("G5", 0.36), ("C6", 0.54), ("G5", 0.9), ("C6", 1.08)]
    out = np.zeros(seconds(3.2))
    for name, at in melody:
        n = seconds(1.2)
        start = seconds(at)
        voice = tone(note(name), 1.2, "square") * 0.5 + tone(note(name) / 2, 1.2, "triangle")
        out[start:start + n] += voice * envelope(n, 0.01, 0.35)
    chord = sum(tone(note(name), 2.0) for name in ("C4", "E4", "G4", "C5"))
    start = seconds(1.08)
    out[start:start + seconds(2.0)] += 0.6 * chord * envelope(seconds(2.0), 0.05, 0.6)
    return fade_out(normalise(out, 0.7), 0.2)


# The themes: a ring of bars, bass, chords and a melody, each note an envelope of simple tones.


def ring_add(ring, start, voice):
    idx = (start + np.arange(len(voice))) % len(ring)
    np.add.at(ring, idx, voice)


def theme(bpm, chords, melody, bass_shape, lead_shape, seed):
    beat = 60.0 / bpm
    bars = len(chords)
    ring = np.zeros(seconds(beat * 4 * bars))
    rng = np.random.default_rng(seed)
    for bar, chord in enumerate(chords):
        root = note(chord[0])
        bar_start = seconds(bar * 4 * beat)
        for b in range(4):
            n = seconds(beat * 0.9)
            ring_add(ring, bar_start + seconds(b * beat),
                     0.5 * tone(root / 2, beat * 0.9, bass_shape) * envelope(n, 0.005, beat * 0.4))
        n = seconds(beat * 4)
        pad = sum(tone(note(name), beat * 4) for name in chord) / len(chord)
        ring_add(ring, bar_start, 0.25 * pad * envelope(n, 0.08, beat * 2.0, hold=beat))
        # A soft brush on the off-beats.
        for b in range(4):
            n = seconds(0.05)
            hat = lowpass(rng.uniform(-1, 1, n), 6000) * envelope(n, 0.001, 0.01)
            ring_add(ring, bar_start + seconds((b + 0.5) * beat), 0.12 * hat)
    for name, at, length in melody:
        n = seconds(length * beat)
        voice = tone(note(name), length * beat, lead_shape) * envelope(n, 0.01, length * beat / 3)
        ring_add(ring, seconds(at * beat), 0.35 * voice)
    return normalise(ring, 0.45)


def menu_theme():
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")] * 2
    line = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5", "F5", "E5", "C5", "A4", "B4", "D5", "G5", "F5"]
    melody = [(name, 2 * i, 1.8) for i, name in enumerate(line)]
    return theme(100, chords, melody, "triangle", "square", 71)


def level_theme():
    chords = [("D4", "F4", "A4"), ("A#3", "D4", "F4"), ("C4", "E4", "G4"), ("A3", "C#4", "E4")] * 3
    phrase = [("A4", 0, 1.5), ("D5", 1.5, 1), ("E5", 2.5, 1.5), ("F5", 4, 2), ("E5", 6, 1), ("D5", 7, 1),
              ("F5", 8, 1.5), ("A5", 9.5, 1), ("G5", 10.5, 1.5), ("E5", 12, 2), ("C#5", 14, 2)]
    melody = [(name, at + 16 * k, length) for k in (0, 2) for name, at, length in phrase]
    return theme(112, chords, melody, "triangle", "triangle", 81)


SOUNDS_MADE = {
    "jump": (jump, "effect"),
    "land": (land, "effect"),
    "fan_placed": (fan_placed, "effect"),
    "fan_aimed_soft": (lambda: fan_aimed(0.0), "effect"),
    "fan_aimed_medium": (lambda: fan_aimed(0.5), "effect"),
    "fan_aimed_strong": (lambda: fan_aimed(1.0), "effect"),
    "fan_air": (fan_air, "effect"),
    "level_cleared": (level_cleared, "effect"),
    "tick": (tick, "effect"),
    "time_out": (time_out, "effect"),
    "restart": (restart, "effect"),
    "pause": (pause, "effect"),
    "resume": (resume, "effect"),
    "menu_move": (menu_move, "effect"),
    "menu_confirm": (menu_confirm, "effect"),
    "end_screen": (end_screen, "effect"),
    "music_menu": (menu_theme, "music"),
    "music_level": (level_theme, "music"),
}


def write_ogg(name, samples, kind):
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as folder:
        wav = Path(folder) / (name + ".wav")
        with wave.open(str(wav), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(pcm.tobytes())
        # A fixed serial number and no comments: the same input gives the same file.
        subprocess.run(["oggenc", "--quiet", "--discard-comments", "-s", "1", "-q", QUALITY[kind],
                        "-o", str(SOUNDS / (name + ".ogg")), str(wav)], check=True)


def main():
    SOUNDS.mkdir(parents=True, exist_ok=True)
    for name, (make, kind) in SOUNDS_MADE.items():
        write_ogg(name, make(), kind)


if __name__ == "__main__":
    main()
