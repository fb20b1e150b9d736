#!/usr/bin/env python3
"""The game's sound effects and music, synthesised from sines and filtered noise so they are our own.

Rerun by hand after a change: python3 tools/sfx/sfx.py   (writes data/sound/*.wav, the looping
music bgmSound.wav among them, and prints each clip's length, peak, loudness and DC, and the
music's step across its loop seam). Standard library only; the noise is seeded, so the output is the
same on every run.
"""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 44100
PEAK_DB = -3.0  # every clip is normalised to this peak, well clear of clipping
OUT = Path(__file__).resolve().parents[2] / "data" / "sound"


# --- building blocks: each returns a list of floats ------------------------------------------
def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(seconds, freq, decay=8.0, attack=0.004, partials=((1, 1.0),), phase_mod=None):
    """A sine (or a sum of partials) whose pitch may follow `freq(t)`, with a quick attack and
    an exponential decay (per second)."""
    n = int(seconds * RATE)
    out, phase = [], [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        env = min(1.0, t / attack) * math.exp(-decay * t)
        s = 0.0
        for k, (ratio, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * ratio / RATE
            s += amp * math.sin(phase[k] + (phase_mod(t) if phase_mod else 0.0))
        out.append(s * env)
    return out


def noise(seconds, seed, cutoff, env, highpass=0.0):
    """White noise through a two-pole low-pass (soft, never hissy) whose cutoff may follow
    `cutoff(t)`, shaped by `env(t)`; an optional one-pole high-pass takes the rumble out."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, low, low2, hp_prev, hp_out = [], 0.0, 0.0, 0.0, 0.0
    for i in range(n):
        t = i / RATE
        fc = cutoff(t) if callable(cutoff) else cutoff
        a = 1 - math.exp(-2 * math.pi * fc / RATE)
        low += a * (rng.uniform(-1, 1) - low)
        low2 += a * (low - low2)
        s = low2
        if highpass:
            r = math.exp(-2 * math.pi * highpass / RATE)
            hp_out = r * (hp_out + s - hp_prev)
            hp_prev = s
            s = hp_out
        out.append(s * env(t))
    return out


def mix(*layers):
    """Sums (offset seconds, gain, samples) layers."""
    length = max(int(off * RATE) + len(s) for off, _, s in layers)
    out = [0.0] * length
    for off, gain, s in layers:
        start = int(off * RATE)
        for i, v in enumerate(s):
            out[start + i] += gain * v
    return out


def bell(seconds, freq, decay=6.0):
    # Inharmonic partials of a small bell, the high ones dying first.
    return tone(seconds, freq, decay, attack=0.002,
                partials=((1, 1.0), (2.0, 0.35), (2.76, 0.25), (5.4, 0.08)))


def glide(f0, f1, seconds, curve=1.0):
    return lambda t: f0 + (f1 - f0) * min(1.0, t / seconds) ** curve


def swell(attack, release):
    return lambda t: min(1.0, t / attack) * math.exp(-max(0.0, t - attack) / release)


# --- the clips ----------------------------------------------------------------------------
def pop():
    body = tone(0.14, glide(420, 1300, 0.05, 0.6), decay=32, attack=0.002)
    click = noise(0.03, 1, 6000, swell(0.001, 0.006), highpass=800)
    ring = tone(0.12, 1900, decay=40, attack=0.003)
    return mix((0, 1.0, body), (0, 0.35, click), (0.01, 0.18, ring))


def bubble():
    thud = tone(0.13, glide(260, 170, 0.08), decay=30, attack=0.003, partials=((1, 1.0), (2, 0.2)))
    tap = noise(0.04, 2, 2500, swell(0.001, 0.01), highpass=300)
    return mix((0, 1.0, thud), (0, 0.25, tap))


def shoot():
    pew = tone(0.2, glide(1500, 380, 0.18, 0.5), decay=10, attack=0.003)
    whoosh = noise(0.26, 3, glide(5000, 900, 0.26), swell(0.03, 0.07), highpass=400)
    return mix((0, 0.55, pew), (0, 0.8, whoosh))


def rotate():
    return noise(0.2, 4, glide(700, 3200, 0.12), swell(0.07, 0.04), highpass=400)


def star(k):
    notes = (1046.5, 1318.5, 1568.0)  # C6, E6, G6: each star a step up
    out = bell(0.55, notes[k], decay=6)
    sparkle = [(0.06 * (j + 1), 0.3, bell(0.3, notes[k] * r, decay=12)) for j, r in enumerate((1.5, 2.0)[: k + 1])]
    return mix((0, 1.0, out), *sparkle)


def chain():
    clink = lambda seed: mix((0, 1.0, tone(0.18, 2350, decay=28, attack=0.001,
                                            partials=((1, 0.8), (1.47, 0.6), (2.31, 0.45), (3.1, 0.2)))),
                             (0, 0.3, noise(0.02, seed, 8000, swell(0.0005, 0.004), highpass=2000)))
    return mix((0, 1.0, clink(5)), (0.06, 0.7, clink(6)))


def ice():
    crack = noise(0.12, 7, 9000, swell(0.001, 0.02), highpass=2500)
    tinkles = [(0.015 * j, 0.28, tone(0.22, f, decay=22, attack=0.001)) for j, f in enumerate((3100, 4200, 3650, 5200))]
    return mix((0, 0.9, crack), *tinkles)


def cloud():
    puff = noise(0.32, 8, glide(2200, 500, 0.3), swell(0.04, 0.08), highpass=120)
    body = tone(0.3, glide(320, 200, 0.3), decay=10, attack=0.03)
    return mix((0, 1.0, puff), (0, 0.35, body))


def glue():
    wobble = tone(0.24, glide(240, 130, 0.22), decay=12, attack=0.006,
                  phase_mod=lambda t: 2.2 * math.sin(2 * math.pi * 28 * t))
    squish = noise(0.2, 9, 1200, swell(0.02, 0.05), highpass=150)
    return mix((0, 0.9, wobble), (0, 0.45, squish))


def scroll():
    return noise(0.26, 10, lambda t: 500 + 2200 * math.sin(math.pi * min(1.0, t / 0.26)), swell(0.08, 0.06),
                 highpass=300)


def error():
    bonk = lambda f: tone(0.16, f, decay=18, attack=0.004, partials=((1, 1.0), (2, 0.25), (3, 0.1)))
    return mix((0, 1.0, bonk(330)), (0.12, 1.0, bonk(220)))


def black_hole():
    return tone(0.5, glide(700, 90, 0.45, 0.7), decay=4, attack=0.01,
                phase_mod=lambda t: 1.5 * math.sin(2 * math.pi * 9 * t))


def bomb_item():
    boom = noise(0.55, 11, glide(3000, 180, 0.3), swell(0.003, 0.14))
    thump = tone(0.4, glide(120, 45, 0.3), decay=8, attack=0.003)
    return mix((0, 1.0, boom), (0, 0.9, thump))


def rainbow_item():
    notes = (784.0, 987.8, 1174.7, 1568.0, 1975.5)
    return mix(*[(0.05 * j, 0.55, bell(0.35, f, decay=9)) for j, f in enumerate(notes)])


def lightning_item():
    rng = random.Random(12)
    zaps = [(rng.uniform(0, 0.25), rng.uniform(0.4, 0.9), noise(0.03, 20 + j, 9000, swell(0.0005, 0.008), highpass=1500))
            for j in range(14)]
    hum = tone(0.32, 110, decay=7, attack=0.005, partials=((1, 0.6), (3, 0.3), (5, 0.18)))
    return mix((0, 0.5, hum), *zaps)


def laser_item():
    beam = tone(0.4, glide(2200, 900, 0.35), decay=5, attack=0.004,
                phase_mod=lambda t: 0.8 * math.sin(2 * math.pi * 60 * t), partials=((1, 1.0), (1.5, 0.3)))
    return mix((0, 1.0, beam), (0, 0.3, noise(0.4, 13, 6000, swell(0.01, 0.15), highpass=1500)))


def curtain():
    swish = noise(0.22, 14, glide(600, 2400, 0.15), swell(0.05, 0.05), highpass=300)
    clack = tone(0.08, 520, decay=45, attack=0.001, partials=((1, 1.0), (2.4, 0.4)))
    return mix((0, 0.8, swish), (0.16, 0.7, clack))


def mask_hit():
    crack = noise(0.06, 15, 5000, swell(0.001, 0.012), highpass=1200)
    knock = tone(0.12, 880, decay=35, attack=0.001, partials=((1, 1.0), (2.7, 0.35)))
    return mix((0, 0.8, crack), (0, 0.9, knock))


def colour_change(up):
    notes = (880.0, 1108.7, 1318.5) if up else (1318.5, 1108.7, 880.0)
    return mix(*[(0.045 * j, 0.6, bell(0.22, f, decay=14)) for j, f in enumerate(notes)])


def ufo():
    return tone(0.45, lambda t: 900 + 260 * math.sin(2 * math.pi * 7 * t), decay=4, attack=0.02,
                partials=((1, 1.0), (2, 0.2)))


def clear_logo():
    notes = (523.3, 659.3, 784.0, 1046.5)  # C major, rising to the octave
    return mix(*[(0.07 * j, 0.6, bell(0.3 if j < 3 else 0.36, f, decay=7)) for j, f in enumerate(notes)])


def clear_fire():
    rise = noise(0.2, 16, glide(800, 4000, 0.2), swell(0.15, 0.03), highpass=500)
    burst = noise(0.3, 17, glide(6000, 1500, 0.3), swell(0.002, 0.07), highpass=300)
    return mix((0, 0.5, rise), (0.2, 1.0, burst))


def out_of_shots():
    return mix((0, 1.0, bell(0.25, 784.0, decay=10)), (0.15, 1.0, bell(0.3, 622.3, decay=9)))


def turn_to_glue():
    # The glue clip's wobble, then a soft rising "set" so a bubble turning sticky is told apart.
    wobble = tone(0.2, glide(200, 150, 0.18), decay=14, attack=0.006,
                  phase_mod=lambda t: 1.8 * math.sin(2 * math.pi * 22 * t))
    settle = tone(0.18, glide(520, 780, 0.12), decay=16, attack=0.01, partials=((1, 1.0), (2, 0.15)))
    return mix((0, 0.9, wobble), (0, 0.3, noise(0.16, 18, 900, swell(0.02, 0.04), highpass=150)),
               (0.12, 0.5, settle))


def click():
    # A spinner's pointer falling into its notch: a crisp tick over a small wooden body.
    tick = noise(0.02, 19, 7000, swell(0.0005, 0.003), highpass=2500)
    body = tone(0.07, 640, decay=60, attack=0.001, partials=((1, 1.0), (2.3, 0.3)))
    return mix((0, 0.7, tick), (0, 1.0, body))


def get_reward():
    # The prize shown: a quick D-major run up to a ringing chord.
    run = (587.3, 740.0, 880.0)
    chord = (1174.7, 1480.0, 1760.0)
    return mix(*[(0.06 * j, 0.5, bell(0.25, f, decay=12)) for j, f in enumerate(run)],
               *[(0.16, 0.4, bell(0.44, f, decay=8)) for f in chord])


def reward_open():
    # A box opening: an airy rise and a glissando of bells that lands on a shimmer.
    rise = noise(0.35, 21, glide(600, 5000, 0.35), swell(0.25, 0.05), highpass=600)
    notes = (659.3, 784.0, 987.8, 1318.5, 1568.0)
    gliss = [(0.04 * j, 0.35, bell(0.3, f, decay=10)) for j, f in enumerate(notes)]
    shimmer = tone(0.36, 2637.0, decay=8, attack=0.03, phase_mod=lambda t: 0.6 * math.sin(2 * math.pi * 11 * t))
    return mix((0, 0.5, rise), *gliss, (0.22, 0.25, shimmer))


def coin(freq, seed):
    ring = tone(0.3, freq, decay=11, attack=0.001, partials=((1, 1.0), (2.41, 0.4), (3.9, 0.15), (5.6, 0.04)))
    return mix((0, 1.0, ring), (0, 0.25, noise(0.015, seed, 9000, swell(0.0005, 0.003), highpass=3000)))


def reward_claim():
    # Coins into the purse: two bright pings a fifth apart, then a little sparkle.
    return mix((0, 0.8, coin(1046.5, 22)), (0.09, 0.8, coin(1568.0, 23)),
               (0.2, 0.3, bell(0.3, 2093.0, decay=14)))


def fail():
    notes = (392.0, 349.2, 311.1)  # sinking
    return mix(*[(0.16 * j, 0.8, tone(0.2, f, decay=9, attack=0.01, partials=((1, 1.0), (2, 0.3))))
                 for j, f in enumerate(notes)])


CLIPS = {
    "popSound": pop, "bubbleSound": bubble, "shootSound": shoot, "bubbleRotateSound": rotate,
    "starSound_0": lambda: star(0), "starSound_1": lambda: star(1), "starSound_2": lambda: star(2),
    "chainSound": chain, "iceSound": ice, "cloudSound": cloud, "glueSound": glue,
    "scrollSound": scroll, "errorSound": error, "blackHoleSound": black_hole,
    "specialBubbleSound_0": bomb_item, "specialBubbleSound_1": rainbow_item,
    "specialBubbleSound_2": lightning_item, "specialBubbleSound_3": laser_item,
    # Special-bubble changes: 0 curtain, 1 mask, 2 and 5 colour change, 4 turning to glue, 6 UFO.
    "bubbleShooter3_SFX_0": curtain, "bubbleShooter3_SFX_1": mask_hit,
    "bubbleShooter3_SFX_2": lambda: colour_change(True), "bubbleShooter3_SFX_3": lambda: bell(0.25, 1760.0, decay=12),
    "bubbleShooter3_SFX_4": turn_to_glue, "bubbleShooter3_SFX_5": lambda: colour_change(False),
    "bubbleShooter3_SFX_6": ufo,
    "cleerLogoSound": clear_logo, "cleerFireSound": clear_fire, "outshotSound": out_of_shots,
    "failSound": fail,
    "clickSound": click, "getSound": get_reward, "rewardopenSound": reward_open,
    "rewardclaimSound": reward_claim,
}


# --- the music -------------------------------------------------------------------------------
# A light, bouncy loop in C major at 120 beats a minute: 16 bars of 4 beats, 32 s. Every note
# is mixed into a circular buffer, so a tail that runs past the end sounds again at the start:
# the last sample leads into the first as any two neighbours do, and the loop has no seam.
BPM = 120
EIGHTH = 60 / BPM / 2
BAR_EIGHTHS = 8
MUSIC_PEAK_DB = -8.0  # under the effects, which peak at -3

# The harmony, one chord a bar: (bass root, the three chord notes), MIDI numbers.
C, AM, F, G, EM = (48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (55, 59, 62)), (40, (55, 59, 64))
CHORDS = (C, AM, F, G, C, AM, F, G, F, G, EM, AM, F, G, C, G)

# The tune, per bar: (start eighth, length in eighths, MIDI number).
TUNE = (
    ((0, 2, 76), (2, 2, 79), (4, 3, 84), (7, 1, 83)),
    ((0, 2, 81), (2, 2, 76), (4, 2, 72), (6, 2, 76)),
    ((0, 2, 77), (2, 1, 81), (3, 1, 79), (4, 2, 77), (6, 2, 72)),
    ((0, 2, 74), (2, 2, 79), (4, 2, 71), (6, 1, 74), (7, 1, 76)),
    ((0, 1, 76), (1, 1, 79), (2, 2, 84), (4, 2, 86), (6, 1, 84), (7, 1, 83)),
    ((0, 2, 84), (2, 2, 81), (4, 3, 76), (7, 1, 79)),
    ((0, 2, 81), (2, 1, 77), (3, 1, 81), (4, 2, 84), (6, 2, 81)),
    ((0, 3, 79), (3, 1, 77), (4, 2, 76), (6, 2, 74)),
    ((0, 2, 72), (2, 2, 77), (4, 2, 81), (6, 1, 79), (7, 1, 77)),
    ((0, 2, 74), (2, 2, 79), (4, 2, 83), (6, 1, 81), (7, 1, 79)),
    ((0, 2, 76), (2, 2, 79), (4, 3, 83), (7, 1, 79)),
    ((0, 3, 81), (3, 1, 79), (4, 2, 76), (6, 2, 72)),
    ((0, 1, 77), (1, 1, 79), (2, 2, 81), (4, 2, 84), (6, 2, 81)),
    ((0, 1, 83), (1, 1, 81), (2, 2, 79), (4, 2, 74), (6, 2, 79)),
    ((0, 2, 76), (2, 1, 74), (3, 1, 72), (4, 2, 76), (6, 2, 79)),
    ((2, 2, 79), (4, 2, 77), (6, 2, 74)),
)


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def faded(samples, seconds=0.015):
    fade = int(seconds * RATE)
    for i in range(min(fade, len(samples))):
        samples[-1 - i] *= i / fade
    return samples


_notes = {}


def cached(key, make):
    if key not in _notes:
        _notes[key] = faded(make())
    return _notes[key]


def lead(m, eighths):
    # A soft marimba: the note rings a little past its length.
    return cached(("lead", m, eighths), lambda: tone(eighths * EIGHTH + 0.35, midi(m), decay=4.5, attack=0.004,
                                                     partials=((1, 1.0), (2, 0.16), (3, 0.05))))


def pluck(m):
    return cached(("pluck", m), lambda: tone(0.32, midi(m), decay=10, attack=0.005,
                                             partials=((1, 1.0), (2, 0.3), (3, 0.1))))


def bass(m, eighths):
    return cached(("bass", m, eighths), lambda: tone(eighths * EIGHTH + 0.05, midi(m), decay=3.0, attack=0.008,
                                                     partials=((1, 1.0), (2, 0.45), (3, 0.15))))


def kick():
    return cached("kick", lambda: tone(0.22, glide(150, 52, 0.07), decay=16, attack=0.002))


def snap():
    return cached("snap", lambda: noise(0.12, 30, 3200, swell(0.001, 0.028), highpass=900))


def shaker():
    return cached("shaker", lambda: noise(0.05, 31, 9000, swell(0.004, 0.01), highpass=5000))


def add_looped(buf, start, gain, samples):
    """Adds samples into the circular buffer from sample `start`, wrapping past the end."""
    n = len(buf)
    pos = start % n
    while samples:
        part = samples[: n - pos]
        buf[pos:pos + len(part)] = [a + gain * b for a, b in zip(buf[pos:pos + len(part)], part)]
        samples = samples[len(part):]
        pos = 0


def music():
    step = round(EIGHTH * RATE)
    at = lambda bar, eighth: (bar * BAR_EIGHTHS + eighth) * step
    length = at(len(CHORDS), 0)
    out, tune = [0.0] * length, [0.0] * length
    for bar, ((root, chord), notes) in enumerate(zip(CHORDS, TUNE)):
        for start, eighths, m in notes:
            add_looped(tune, at(bar, start), 0.5, lead(m, eighths))
        for start, eighths, m in ((0, 3, root), (3, 1, root), (4, 2, root + 7), (6, 2, root + 12)):
            add_looped(out, at(bar, start), 0.5, bass(m, eighths))
        for offbeat in (1, 3, 5, 7):
            for m in chord:
                add_looped(out, at(bar, offbeat), 0.16, pluck(m))
        for beat in (0, 4):
            add_looped(out, at(bar, beat), 0.45, kick())
        for beat in (2, 6):
            add_looped(out, at(bar, beat), 0.14, snap())
        for eighth in range(BAR_EIGHTHS):
            add_looped(out, at(bar, eighth), 0.1 if eighth % 2 else 0.06, shaker())
    # The tune echoes a dotted quarter later, three times, each softer; the echoes wrap too.
    delay = 3 * step
    for k, gain in enumerate((1.0, 0.3, 0.12, 0.05)):
        shift = (k * delay) % length
        rolled = tune[length - shift:] + tune[:length - shift]
        out = [a + gain * b for a, b in zip(out, rolled)]
    mean = sum(out) / length
    peak = max(abs(v - mean) for v in out)
    gain = 10 ** (MUSIC_PEAK_DB / 20) / peak
    return [(v - mean) * gain for v in out]


# --- output -------------------------------------------------------------------------------
def finish(samples):
    """Normalises to PEAK_DB and fades the last 10 ms so no clip ends on a click."""
    fade = int(0.01 * RATE)
    for i in range(min(fade, len(samples))):
        samples[-1 - i] *= i / fade
    peak = max(abs(s) for s in samples) or 1.0
    gain = 10 ** (PEAK_DB / 20) / peak
    return [s * gain for s in samples]


def write(name, samples):
    with wave.open(str(OUT / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))


def report(name, samples, loop=False):
    """Prints what a listen would check: length, peak, loudness, DC, clipping, and for a loop
    the step across the seam beside the largest step inside it."""
    peak = 20 * math.log10(max(abs(s) for s in samples))
    rms = 20 * math.log10(math.sqrt(sum(s * s for s in samples) / len(samples)))
    dc = sum(samples) / len(samples)
    clipped = sum(1 for s in samples if abs(s) >= 1.0)
    line = (f"{name:22} {len(samples) / RATE * 1000:6.0f} ms  peak {peak:5.1f} dBFS  rms {rms:5.1f} dBFS"
            f"  dc {dc:+.5f}  clipped {clipped}")
    if loop:
        steps = [abs(b - a) for a, b in zip(samples, samples[1:])]
        line += f"  seam step {abs(samples[0] - samples[-1]):.4f} (largest inside {max(steps):.4f})"
    print(line)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        samples = finish(make())
        write(name, samples)
        report(name, samples)
    samples = music()
    write("bgmSound", samples)
    report("bgmSound", samples, loop=True)


if __name__ == "__main__":
    main()
