#!/usr/bin/env python3
"""Synthesises the game's sounds into content/audio/ as mono 16-bit 22050 Hz WAV files.

Effects: sfx/click, sfx/gun_reload, sfx/gun_shot, sfx/popup, sfx/count_up and sfx/count_down (a balance
rising and falling); the street's: sfx/engine, sfx/tyre_squeal and sfx/city_ambience (seamless loops: every
partial repeats a whole number of times per loop, and noise is filtered around the loop), sfx/crash_light,
sfx/crash_medium, sfx/crash_heavy, sfx/door, sfx/horn, sfx/footstep, sfx/pickup_chime and sfx/fare. Music, two seamless four-bar loops per pool:
music/loading_*, music/menu_*, music/gameplay_*. Everything is made here from oscillators, noise and
envelopes with a fixed seed, so running it again writes the same files (a test runs it into a scratch folder
and compares). Standard library only.

    scripts/make_sounds.py [CONTENT_DIR]
"""
import array
import math
import os
import random
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def polyblep(t, dt):
    """Smooths the jump of a naive waveform at phase t (0..1) so it does not alias."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(phase, dt):
    return 2.0 * phase - 1.0 - polyblep(phase, dt)


def square(phase, dt, width=0.5):
    v = 1.0 if phase < width else -1.0
    return v + polyblep(phase, dt) - polyblep((phase + 1.0 - width) % 1.0, dt)


def lowpass_coefficient(cutoff):
    return 1.0 - math.exp(-TAU * cutoff / RATE)


def adsr(t, length, attack, decay, sustain, release):
    """Envelope of a note held for `length` seconds, at t seconds from its start."""
    if t < attack:
        level = t / attack
    elif t < attack + decay:
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length:
        level *= max(0.0, 1.0 - (t - length) / release)
    return level


class Track:
    """A mono buffer; notes that run past the end wrap to the start, so the buffer loops without a seam."""

    def __init__(self, seconds, loop=True):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples):
        i0 = int(round(start * RATE))
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= self.n:
                if not self.loop:
                    break
                i %= self.n
            self.buf[i] += v

    def remove_dc(self):
        """A gentle high-pass (pulse waves carry a constant offset); run around the loop twice so the filter
        is settled where the loop joins."""
        r, x1, y1 = 0.997, 0.0, 0.0
        for _ in range(2):
            out = []
            for x in self.buf:
                y1 = x - x1 + r * y1
                x1 = x
                out.append(y1)
        self.buf = out

    def normalise(self, peak):
        if self.loop:
            self.remove_dc()
        top = max(abs(v) for v in self.buf) or 1.0
        g = peak / top
        self.buf = [v * g for v in self.buf]

    def fade(self, seconds):
        """Fades the last moments out (effects only: loops must not fade)."""
        m = int(seconds * RATE)
        for k in range(m):
            self.buf[self.n - 1 - k] *= k / m

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pcm = array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in self.buf))
        if sys.byteorder != "little":
            pcm.byteswap()
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())


# ---------------------------------------------------------------- instruments (each returns a list of samples)

def pad(notes, length, level=0.12, cutoff=1400.0, attack=0.35, release=0.6):
    """Detuned saws through a soft low-pass: a warm chord bed."""
    n = int((length + release) * RATE)
    out = [0.0] * n
    a = lowpass_coefficient(cutoff)
    for note in notes:
        for detune in (-0.08, 0.0, 0.07):
            f = midi(note + detune)
            dt = f / RATE
            phase = random.random()
            y = 0.0
            for i in range(n):
                y += a * (saw(phase, dt) - y)
                out[i] += y * level * adsr(i / RATE, length, attack, 0.2, 0.85, release)
                phase = (phase + dt) % 1.0
    return out


def pluck(note, length=0.25, level=0.18, width=0.35, cutoff=3200.0):
    """A short pulse-wave note with a fast decay: arpeggios and leads."""
    n = int((length + 0.08) * RATE)
    f = midi(note)
    dt = f / RATE
    a = lowpass_coefficient(cutoff)
    y, phase, out = 0.0, 0.0, []
    for i in range(n):
        t = i / RATE
        y += a * (square(phase, dt, width) - y)
        env = math.exp(-t * 9.0) * adsr(t, length, 0.004, 0.05, 1.0, 0.08)
        out.append(y * level * env)
        phase = (phase + dt) % 1.0
    return out


def keys(note, length=0.6, level=0.16):
    """An electric-piano tone: a sine with a bright, quickly fading overtone."""
    n = int((length + 0.3) * RATE)
    f = midi(note)
    out = []
    for i in range(n):
        t = i / RATE
        body = math.sin(TAU * f * t) + 0.35 * math.exp(-t * 7.0) * math.sin(TAU * f * 2.0 * t + 0.6)
        tine = 0.2 * math.exp(-t * 22.0) * math.sin(TAU * f * 7.0 * t)
        out.append((body + tine) * level * math.exp(-t * 2.2) * adsr(t, length, 0.003, 0.1, 1.0, 0.3))
    return out


def bass(note, length=0.22, level=0.3, cutoff=700.0):
    """A saw with a sine under it, low-passed: round but present on phone speakers."""
    n = int((length + 0.05) * RATE)
    f = midi(note)
    dt = f / RATE
    a = lowpass_coefficient(cutoff)
    y, phase, out = 0.0, 0.0, []
    for i in range(n):
        t = i / RATE
        y += a * (saw(phase, dt) - y)
        v = 0.7 * y + 0.6 * math.sin(TAU * phase)
        out.append(v * level * adsr(t, length, 0.005, 0.08, 0.7, 0.05))
        phase = (phase + dt) % 1.0
    return out


def kick(level=0.7):
    n = int(0.32 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 45.0 + 85.0 * math.exp(-t * 30.0)
        phase += f / RATE
        out.append(math.sin(TAU * phase) * math.exp(-t * 11.0) * level)
    return out


def snare(level=0.35, rng=None):
    n = int(0.2 * RATE)
    out, prev = [], 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1.0, 1.0)
        bright = noise - prev  # a first difference: the hiss without the rumble
        prev = noise
        tone = math.sin(TAU * 185.0 * t) * math.exp(-t * 30.0)
        out.append((0.6 * bright * math.exp(-t * 18.0) + 0.5 * tone) * level)
    return out


def hat(level=0.08, decay=45.0, rng=None):
    n = int(0.08 * RATE)
    out, prev = [], 0.0
    for i in range(n):
        noise = rng.uniform(-1.0, 1.0)
        out.append((noise - prev) * math.exp(-i / RATE * decay) * level)
        prev = noise
    return out


def bell(freq, length=0.8, level=0.3):
    """Inharmonic partials that fade at their own speeds: a small chime."""
    partials = ((1.0, 1.0, 4.0), (2.76, 0.45, 7.0), (5.4, 0.25, 12.0), (8.93, 0.1, 20.0))
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(g * math.exp(-t * d) * math.sin(TAU * freq * r * t) for r, g, d in partials)
        out.append(v * level * min(1.0, t / 0.002))
    return out


# ---------------------------------------------------------------- effects

def make_click():
    t = Track(0.06, loop=False)
    rng = random.Random(11)
    body = [math.sin(TAU * 2300.0 * i / RATE) * math.exp(-i / RATE * 160.0) for i in range(int(0.05 * RATE))]
    tick = [rng.uniform(-1, 1) * math.exp(-i / RATE * 900.0) * 0.5 for i in range(int(0.01 * RATE))]
    t.add(0.0, body)
    t.add(0.0, tick)
    t.normalise(0.8)
    return t


def metal_hit(rng, length, ring, level):
    """A sharp transient with a short metallic ring: parts of a gun moving."""
    out = []
    for i in range(int(length * RATE)):
        s = i / RATE
        crack = rng.uniform(-1, 1) * math.exp(-s * 260.0)
        tone = sum(math.sin(TAU * f * s) for f in ring) / len(ring) * math.exp(-s * 38.0)
        out.append((0.8 * crack + 0.5 * tone) * level)
    return out


def make_gun_reload():
    t = Track(0.75, loop=False)
    rng = random.Random(23)
    t.add(0.0, metal_hit(rng, 0.12, (870.0, 1310.0), 0.8))  # magazine out
    slide, y = [], 0.0
    a = lowpass_coefficient(2500.0)
    for i in range(int(0.2 * RATE)):
        s = i / RATE
        y += a * (rng.uniform(-1, 1) - y)
        slide.append(y * math.sin(math.pi * s / 0.2) * 0.35)
    t.add(0.14, slide)
    t.add(0.36, metal_hit(rng, 0.12, (1180.0, 1720.0), 1.0))  # magazine in
    t.add(0.52, metal_hit(rng, 0.1, (1560.0, 2410.0), 0.9))  # slide back
    t.add(0.6, metal_hit(rng, 0.14, (1020.0, 1980.0), 1.0))  # slide home
    t.normalise(0.85)
    t.fade(0.03)
    return t


def make_gun_shot():
    t = Track(0.7, loop=False)
    rng = random.Random(37)
    y_body, y_tail = 0.0, 0.0
    a_body = lowpass_coefficient(1800.0)
    a_tail = lowpass_coefficient(500.0)
    out, phase = [], 0.0
    for i in range(t.n):
        s = i / RATE
        noise = rng.uniform(-1, 1)
        y_body += a_body * (noise - y_body)
        y_tail += a_tail * (noise - y_tail)
        crack = noise * math.exp(-s * 90.0)
        body = y_body * math.exp(-s * 16.0) * 1.6
        tail = y_tail * math.exp(-s * 5.5) * 1.4
        f = 48.0 + 90.0 * math.exp(-s * 25.0)
        phase += f / RATE
        boom = math.sin(TAU * phase) * math.exp(-s * 9.0)
        out.append(0.7 * crack + body + tail + 0.9 * boom)
    t.add(0.0, out)
    t.normalise(0.9)
    t.fade(0.05)
    return t


def make_popup():
    t = Track(0.9, loop=False)
    t.add(0.0, bell(midi(88), 0.8, 0.5))  # E6
    t.add(0.09, bell(midi(93), 0.8, 0.55))  # A6
    t.normalise(0.75)
    t.fade(0.05)
    return t


def make_count_up():
    """A balance rising: quick coin tings climbing a major arpeggio over the count's 0.6 s, the last one
    ringing."""
    t = Track(0.85, loop=False)
    for k, note in enumerate((84, 88, 91, 96)):  # C6 E6 G6 C7
        t.add(k * 0.1, bell(midi(note), 0.25 if k < 3 else 0.5, 0.35 + 0.05 * k))
    t.normalise(0.7)
    t.fade(0.05)
    return t


def make_count_down():
    """A balance falling: three soft plucks stepping down, lower and darker than the rise."""
    t = Track(0.55, loop=False)
    for k, note in enumerate((76, 72, 67)):  # E5 C5 G4
        t.add(k * 0.12, pluck(note, 0.12, 0.3, 0.4, 1800.0))
    t.normalise(0.6)
    t.fade(0.05)
    return t


# ---------------------------------------------------------------- the street

def looped_noise(n, cutoff, rng, passes=1):
    """White noise through one-pole low-passes run around the loop twice, so the end meets the start."""
    buf = [rng.uniform(-1.0, 1.0) for _ in range(n)]
    a = lowpass_coefficient(cutoff)
    for _ in range(passes):
        y = 0.0
        for lap in range(2):
            out = []
            for x in buf:
                y += a * (x - y)
                out.append(y)
        buf = out
    return buf


def make_engine():
    """A four-cylinder idle-to-mid rumble at pitch 1 (the game raises the pitch with the revs): a 55 Hz
    firing note and its harmonics, lumpy from cylinder to cylinder, with a little breathy intake noise. The
    loop is 20 firing periods of exactly 400 samples."""
    n = 8000
    base = RATE / n  # every partial is a whole multiple of this, so the loop has no seam
    rng = random.Random(41)
    t = Track(n / RATE)
    harmonics = [(20 * k, 0.9 / k ** 0.8, rng.random() * TAU) for k in range(1, 14)]
    lumps = [(4, 0.18, rng.random() * TAU), (10, 0.12, rng.random() * TAU), (7, 0.08, rng.random() * TAU)]
    breath = looped_noise(n, 900.0, rng, passes=2)
    for i in range(n):
        s = i / RATE
        v = sum(g * math.sin(TAU * base * m * s + ph) for m, g, ph in harmonics)
        lump = 1.0 + sum(g * math.sin(TAU * base * m * s + ph) for m, g, ph in lumps)
        pulse = 0.6 + 0.4 * math.sin(TAU * base * 40 * s) ** 2  # the firing strokes
        t.buf[i] = math.tanh(0.9 * v * lump) * pulse + 1.5 * breath[i] * pulse
    t.normalise(0.8)
    return t


def make_tyre_squeal():
    """A rubber squeal: a wavering tone near 1 kHz over hiss, a half-second loop."""
    n = RATE // 2
    base = RATE / n
    rng = random.Random(43)
    t = Track(n / RATE)
    hiss = looped_noise(n, 3000.0, rng)
    for i in range(n):
        s = i / RATE
        tone = math.sin(TAU * base * 480 * s + 3.0 * math.sin(TAU * base * 3 * s))
        tone += 0.4 * math.sin(TAU * base * 740 * s + 2.0 * math.sin(TAU * base * 5 * s))
        level = 0.8 + 0.2 * math.sin(TAU * base * 2 * s)
        t.buf[i] = (0.6 * tone + 0.9 * hiss[i]) * level
    t.normalise(0.7)
    return t


def make_city_ambience():
    """A distant city: a low traffic wash that swells and ebbs, and a faint far-off hum. Three seconds."""
    n = 3 * RATE
    base = RATE / n
    rng = random.Random(47)
    t = Track(n / RATE)
    wash = looped_noise(n, 350.0, rng, passes=2)
    hiss = looped_noise(n, 2500.0, rng)
    for i in range(n):
        s = i / RATE
        swell = 0.75 + 0.25 * math.sin(TAU * base * s) + 0.1 * math.sin(TAU * base * 2 * s + 1.3)
        hum = 0.05 * math.sin(TAU * base * 300 * s) + 0.03 * math.sin(TAU * base * 600 * s)
        t.buf[i] = wash[i] * 3.0 * swell + 0.15 * hiss[i] + hum
    t.normalise(0.5)
    return t


def thump(rng, length, low, high, decay, level):
    """A hit: a falling low sine and a burst of dark noise."""
    out, phase, y = [], 0.0, 0.0
    a = lowpass_coefficient(high)
    for i in range(int(length * RATE)):
        s = i / RATE
        f = low + 2.0 * low * math.exp(-s * 35.0)
        phase += f / RATE
        y += a * (rng.uniform(-1, 1) - y)
        out.append((math.sin(TAU * phase) + 1.2 * y) * math.exp(-s * decay) * level)
    return out


def make_crash(strength):
    """Crashes by how hard: 0 a bump, 1 a dent, 2 a smash with metal and glass."""
    rng = random.Random(53 + strength)
    length = (0.35, 0.6, 1.0)[strength]
    t = Track(length, loop=False)
    t.add(0.0, thump(rng, length, (90.0, 70.0, 55.0)[strength], (700.0, 1400.0, 2500.0)[strength],
                     (18.0, 10.0, 6.0)[strength], 1.0))
    if strength >= 1:
        t.add(0.01, metal_hit(rng, length - 0.05, (410.0, 655.0, 1020.0), 0.5))
    if strength == 2:
        for k in range(9):
            t.add(0.05 + 0.04 * k + rng.uniform(0, 0.03),
                  bell(rng.uniform(2500.0, 4200.0), 0.3, 0.12 * (1.0 - k / 10)))
    t.normalise((0.6, 0.75, 0.9)[strength])
    t.fade(0.05)
    return t


def make_door():
    """A car door shutting: the latch's click, then the thud of the body."""
    rng = random.Random(59)
    t = Track(0.4, loop=False)
    t.add(0.0, metal_hit(rng, 0.06, (1900.0, 2700.0), 0.5))
    t.add(0.03, thump(rng, 0.35, 75.0, 600.0, 16.0, 1.0))
    t.normalise(0.8)
    t.fade(0.04)
    return t


def make_horn():
    """A car horn: two reedy notes a minor third apart, half a second."""
    t = Track(0.5, loop=False)
    a = lowpass_coefficient(2200.0)
    for f in (415.0, 494.0):
        dt, phase, y, out = f / RATE, 0.0, 0.0, []
        for i in range(t.n):
            y += a * (square(phase, dt, 0.4) - y)
            out.append(y * 0.4 * adsr(i / RATE, 0.42, 0.015, 0.05, 0.9, 0.06))
            phase = (phase + dt) % 1.0
        t.add(0.0, out)
    t.normalise(0.75)
    return t


def make_footstep():
    """A shoe on pavement: a soft low tap and a scuff."""
    rng = random.Random(61)
    t = Track(0.14, loop=False)
    t.add(0.0, thump(rng, 0.14, 110.0, 1800.0, 40.0, 1.0))
    t.normalise(0.6)
    t.fade(0.02)
    return t


def make_pickup_chime():
    """Someone is aboard: a friendly two-note rise."""
    t = Track(0.9, loop=False)
    t.add(0.0, bell(midi(79), 0.8, 0.45))  # G5
    t.add(0.13, bell(midi(84), 0.75, 0.5))  # C6
    t.normalise(0.7)
    t.fade(0.05)
    return t


def make_fare():
    """The fare paid: a till's bell over a spill of coins."""
    rng = random.Random(67)
    t = Track(1.0, loop=False)
    for k in range(7):
        t.add(k * 0.05 + rng.uniform(0, 0.02), bell(rng.uniform(3000.0, 4600.0), 0.25, 0.18))
    t.add(0.3, bell(midi(91), 0.7, 0.5))  # G6
    t.add(0.3, bell(midi(96), 0.7, 0.3))  # C7
    t.normalise(0.75)
    t.fade(0.05)
    return t


# ---------------------------------------------------------------- music

def chord_tones(root, kind):
    return [root + i for i in ((0, 4, 7) if kind == "maj" else (0, 3, 7))]


def make_loading_calm():
    """96 bpm, A minor: a slow pad and a soft arpeggio, something to wait to."""
    beat = 60.0 / 96
    t = Track(16 * beat)
    progression = [(57, "min"), (53, "maj"), (48, "maj"), (55, "maj")]  # Am F C G
    for bar, (root, kind) in enumerate(progression):
        start = bar * 4 * beat
        tones = chord_tones(root, kind)
        t.add(start, pad(tones, 4 * beat - 0.1, level=0.07, cutoff=1100.0, attack=0.6, release=0.8))
        arp = [tones[0] + 12, tones[1] + 12, tones[2] + 12, tones[1] + 12]
        for k in range(8):
            t.add(start + k * beat / 2, pluck(arp[k % 4], 0.3, level=0.1, cutoff=2200.0))
        t.add(start, bass(root - 12, 4 * beat - 0.3, level=0.22, cutoff=400.0))
    t.normalise(0.7)
    return t


def make_loading_pulse():
    """100 bpm, D minor: a ticking sixteenth pulse over a pad, like a bar filling."""
    beat = 60.0 / 100
    rng = random.Random(5)
    t = Track(16 * beat)
    progression = [(50, "min"), (58, "maj"), (53, "maj"), (48, "maj")]  # Dm Bb F C
    for bar, (root, kind) in enumerate(progression):
        start = bar * 4 * beat
        tones = chord_tones(root, kind)
        t.add(start, pad(tones, 4 * beat - 0.1, level=0.06, cutoff=900.0, attack=0.4))
        for k in range(16):
            note = tones[k % 3] + 24 if k % 4 != 3 else tones[0] + 31
            t.add(start + k * beat / 4, pluck(note, 0.12, level=0.06, width=0.25, cutoff=4000.0))
        for k in range(4):
            t.add(start + k * beat, hat(0.05, 60.0, rng))
        t.add(start, kick(0.35))
        t.add(start + 2 * beat, kick(0.3))
    t.normalise(0.7)
    return t


def drums(t, start, beat, rng, four_on_floor=False):
    for k in range(4):
        if four_on_floor or k in (0, 2):
            t.add(start + k * beat, kick())
        if k in (1, 3):
            t.add(start + k * beat, snare(rng=rng))
    for k in range(8):
        t.add(start + k * beat / 2, hat(0.09 if k % 2 else 0.05, rng=rng))


def make_menu_sunrise():
    """112 bpm, C major: bright synth pop under a simple hook."""
    beat = 60.0 / 112
    rng = random.Random(7)
    t = Track(16 * beat)
    progression = [(48, "maj"), (55, "maj"), (57, "min"), (53, "maj")]  # C G Am F
    hook = [(0, 76, 1), (1, 79, 1), (2, 81, 0.5), (2.5, 79, 0.5), (3, 76, 1)]
    for bar, (root, kind) in enumerate(progression):
        start = bar * 4 * beat
        tones = chord_tones(root + 12, kind)
        t.add(start, pad(tones, 4 * beat - 0.05, level=0.05, cutoff=2000.0, attack=0.05, release=0.3))
        for k in range(8):
            t.add(start + k * beat / 2, bass(root - 12 + (12 if k % 2 else 0), beat / 2 - 0.03, level=0.22))
        drums(t, start, beat, rng)
        lift = 0 if bar < 3 else -2
        for pos, note, dur in hook:
            t.add(start + pos * beat, pluck(note + lift if bar % 2 else note - 4 + lift, dur * beat * 0.8, level=0.12))
    t.normalise(0.75)
    return t


def make_menu_city():
    """104 bpm, F minor: laid-back keys and a soft beat, the city at night."""
    beat = 60.0 / 104
    rng = random.Random(9)
    t = Track(16 * beat)
    progression = [(53, "min"), (49, "maj"), (56, "maj"), (51, "maj")]  # Fm Db Ab Eb
    for bar, (root, kind) in enumerate(progression):
        start = bar * 4 * beat
        tones = chord_tones(root + 12, kind)
        for hit in (0, 1.5, 2.5):
            for note in tones:
                t.add(start + hit * beat, keys(note, beat * 0.9, level=0.07))
        t.add(start, bass(root - 12, 1.4 * beat, level=0.25, cutoff=450.0))
        t.add(start + 2.5 * beat, bass(root - 12, 1.2 * beat, level=0.22, cutoff=450.0))
        t.add(start, kick(0.55))
        t.add(start + 2.5 * beat, kick(0.45))
        t.add(start + beat, snare(0.22, rng))
        t.add(start + 3 * beat, snare(0.22, rng))
        for k in range(8):
            t.add(start + k * beat / 2 + (0.03 if k % 2 else 0.0), hat(0.05, 55.0, rng))
    t.normalise(0.72)
    return t


def make_gameplay_chase():
    """120 bpm, E minor: driving eighth-note bass, four-on-the-floor kick, a tense lead."""
    beat = 0.5
    rng = random.Random(13)
    t = Track(16 * beat)
    progression = [(52, "min"), (48, "maj"), (55, "maj"), (50, "maj")]  # Em C G D
    lead = [(0, 71), (0.75, 74), (1.5, 76), (2.5, 74), (3, 71)]
    for bar, (root, kind) in enumerate(progression):
        start = bar * 4 * beat
        for k in range(8):
            t.add(start + k * beat / 2, bass(root - 12, 0.2, level=0.26, cutoff=900.0))
        drums(t, start, beat, rng, four_on_floor=True)
        t.add(start, pad(chord_tones(root + 12, kind), 4 * beat, level=0.035, cutoff=1600.0, attack=0.02))
        for pos, note in lead:
            t.add(start + pos * beat, pluck(note - (0 if bar < 2 else 2), 0.3, level=0.1, width=0.2))
    t.normalise(0.78)
    return t


def make_gameplay_cruise():
    """120 bpm, A minor: a rolling sixteenth arpeggio and steady beat for the open road."""
    beat = 0.5
    rng = random.Random(17)
    t = Track(16 * beat)
    progression = [(57, "min"), (55, "maj"), (53, "maj"), (52, "min")]  # Am G F Em
    for bar, (root, kind) in enumerate(progression):
        start = bar * 4 * beat
        tones = chord_tones(root, kind)
        for k in range(16):
            note = tones[(k * 2) % 3] + (12 if k % 8 < 4 else 24)
            t.add(start + k * beat / 4, pluck(note, 0.1, level=0.07, width=0.3, cutoff=3500.0))
        for k in range(4):
            t.add(start + k * beat, bass(root - 24 + (7 if k == 3 else 0), 0.4, level=0.28, cutoff=600.0))
        drums(t, start, beat, rng)
        t.add(start + 3.5 * beat, kick(0.5))
    t.normalise(0.76)
    return t


SOUNDS = {
    "sfx/click": make_click,
    "sfx/gun_reload": make_gun_reload,
    "sfx/gun_shot": make_gun_shot,
    "sfx/popup": make_popup,
    "sfx/count_up": make_count_up,
    "sfx/count_down": make_count_down,
    "sfx/engine": make_engine,
    "sfx/tyre_squeal": make_tyre_squeal,
    "sfx/city_ambience": make_city_ambience,
    "sfx/crash_light": lambda: make_crash(0),
    "sfx/crash_medium": lambda: make_crash(1),
    "sfx/crash_heavy": lambda: make_crash(2),
    "sfx/door": make_door,
    "sfx/horn": make_horn,
    "sfx/footstep": make_footstep,
    "sfx/pickup_chime": make_pickup_chime,
    "sfx/fare": make_fare,
    "music/loading_calm": make_loading_calm,
    "music/loading_pulse": make_loading_pulse,
    "music/menu_sunrise": make_menu_sunrise,
    "music/menu_city": make_menu_city,
    "music/gameplay_chase": make_gameplay_chase,
    "music/gameplay_cruise": make_gameplay_cruise,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    for name, make in SOUNDS.items():
        random.seed(name)  # the pads' start phases
        track = make()
        path = os.path.join(content, "audio", name + ".wav")
        track.write(path)
        print(f"{name}: {track.n / RATE:.2f} s")


if __name__ == "__main__":
    main()
