"""Renders a sound effect from its synthesis recipe (assets/effects/*.json) and writes it as a
mono PCM WAVE file.

A recipe is a list of layers mixed together, each a kind of sound with its own start, gain and
envelope:
  tone     a pitched tone of a few partials, optionally gliding from one pitch to another
  noise    white noise shaped by low-pass, high-pass and (sweeping) band-pass filters
  scatter  many short decaying tones at random times and pitches: shards of glass, bubbles
  crackle  random clicks of random strength, like the pops of a fizzing drink
Envelopes are lists of [seconds, level] points joined by straight lines. The randomness comes
from a generator seeded by the recipe, so the same recipe always gives the same samples.
"""

import math
import struct


class RecipeError(Exception):
    pass


class Random:
    """xorshift32: tiny, and the same on every Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 1) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 4294967296.0

    def between(self, low, high):
        return low + (high - low) * self.next()

    def signed(self):
        return self.next() * 2.0 - 1.0


def envelope_at(points, t):
    if not points:
        return 1.0
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0) if t1 > t0 else v1
    return points[-1][1]


def one_pole_lowpass(samples, cutoff, rate):
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / rate)
    out, state = [], 0.0
    for x in samples:
        state += alpha * (x - state)
        out.append(state)
    return out


def one_pole_highpass(samples, cutoff, rate):
    low = one_pole_lowpass(samples, cutoff, rate)
    return [x - y for x, y in zip(samples, low)]


def swept_bandpass(samples, start_hz, end_hz, q, rate):
    """A resonant band-pass whose centre moves exponentially from start_hz to end_hz."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    count = max(1, len(samples) - 1)
    for i, x in enumerate(samples):
        centre = start_hz * (end_hz / start_hz) ** (i / count)
        w = 2.0 * math.pi * min(centre, rate * 0.45) / rate
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def decaying_tone(length, rate, frequency, rise, decay, partials):
    """A struck tone: partials of the base frequency, each fading exponentially; partials the
    sample rate cannot carry are left out instead of folding back as false pitches."""
    nyquist = rate / 2
    out = []
    phases = [0.0] * len(partials)
    for i in range(length):
        t = i / rate
        f = frequency * (1.0 + rise * t)
        value = 0.0
        for index, (ratio, amplitude) in enumerate(partials):
            if f * ratio >= nyquist:
                continue
            phases[index] += 2.0 * math.pi * f * ratio / rate
            value += amplitude * math.sin(phases[index]) * math.exp(-t / (decay / ratio ** 0.5))
        out.append(value)
    return out


def render_tone(layer, length, rate, _random):
    start_hz = layer["frequency"]
    end_hz = layer.get("glide_to", start_hz)
    partials = layer.get("partials", [[1, 1.0]])
    phases = [0.0] * len(partials)
    vibrato = layer.get("vibrato", [0, 0])
    out = []
    for i in range(length):
        t = i / rate
        f = start_hz * (end_hz / start_hz) ** (i / max(1, length - 1))
        f *= 1.0 + vibrato[1] * math.sin(2.0 * math.pi * vibrato[0] * t)
        value = 0.0
        for index, (ratio, amplitude) in enumerate(partials):
            if f * ratio >= rate / 2:
                continue
            phases[index] += 2.0 * math.pi * f * ratio / rate
            value += amplitude * math.sin(phases[index])
        out.append(value)
    return out


def render_noise(layer, length, rate, random):
    out = [random.signed() for _ in range(length)]
    for _ in range(layer.get("lowpass_order", 1)):
        if "lowpass" in layer:
            out = one_pole_lowpass(out, layer["lowpass"], rate)
    for _ in range(layer.get("highpass_order", 1)):
        if "highpass" in layer:
            out = one_pole_highpass(out, layer["highpass"], rate)
    if "bandpass" in layer:
        band = layer["bandpass"]
        out = swept_bandpass(out, band["from"], band["to"], band["q"], rate)
    return out


def render_scatter(layer, length, rate, random):
    """count tones over the layer, denser at the start when 'crowding' is above 1."""
    out = [0.0] * length
    crowding = layer.get("crowding", 1.0)
    partials = layer.get("partials", [[1, 1.0]])
    for _ in range(layer["count"]):
        onset = int(length * random.next() ** crowding)
        frequency = math.exp(random.between(math.log(layer["frequency"][0]), math.log(layer["frequency"][1])))
        decay = random.between(*layer["decay"])
        gain = random.between(*layer.get("strength", [1.0, 1.0]))
        rise = random.between(*layer.get("rise", [0.0, 0.0]))
        tone_length = min(length - onset, int(decay * 6 * rate))
        tone = decaying_tone(tone_length, rate, frequency, rise, decay, partials)
        for i, value in enumerate(tone):
            out[onset + i] += gain * value
    return out


def render_crackle(layer, length, rate, random):
    out = [0.0] * length
    chance = layer["clicks_per_second"] / rate
    for i in range(length):
        if random.next() < chance:
            out[i] = random.signed()
    if "highpass" in layer:
        out = one_pole_highpass(out, layer["highpass"], rate)
    if "lowpass" in layer:
        out = one_pole_lowpass(out, layer["lowpass"], rate)
    return out


RENDERERS = {"tone": render_tone, "noise": render_noise, "scatter": render_scatter, "crackle": render_crackle}


def render(recipe):
    rate = recipe["rate"]
    total = recipe["samples"]
    random = Random(recipe["seed"])
    mix = [0.0] * total
    for number, layer in enumerate(recipe["layers"], 1):
        if layer.get("kind") not in RENDERERS:
            raise RecipeError(f"{recipe['file']}: layer {number} has no known kind")
        start = int(layer.get("start", 0.0) * rate)
        length = min(total - start, int(layer.get("length", total / rate) * rate))
        if length <= 0:
            raise RecipeError(f"{recipe['file']}: layer {number} starts after the end")
        sound = RENDERERS[layer["kind"]](layer, length, rate, random)
        points = layer.get("envelope", [])
        gain = layer.get("gain", 1.0)
        for i, value in enumerate(sound):
            mix[start + i] += gain * envelope_at(points, i / rate) * value
    return finish(mix, rate, recipe)


def finish(mix, rate, recipe):
    """Scales the mix to the recipe's peak level and fades its ends so that it starts and stops without a click."""
    peak = max(abs(v) for v in mix) or 1.0
    scale = recipe.get("peak", 0.9) / peak
    fade = max(1, int(recipe.get("fade_ms", 3) * rate / 1000))
    out = []
    for i, value in enumerate(mix):
        edge = min(1.0, (i + 1) / fade, (len(mix) - i) / fade)
        out.append(value * scale * edge)
    return out


def wave_bytes(samples, rate, bits):
    if bits == 8:
        data = bytes(max(0, min(255, 128 + round(v * 127))) for v in samples)
    elif bits == 16:
        data = b"".join(struct.pack("<h", max(-32768, min(32767, round(v * 32767)))) for v in samples)
    else:
        raise RecipeError(f"{bits} bits per sample is not supported")
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body
