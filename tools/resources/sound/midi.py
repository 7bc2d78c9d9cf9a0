"""Writes a score as a Standard MIDI File, format 1: a conductor track with the title, the
copyright line, the meter and the swung tempo map, then one track per instrument."""

import struct

from score import ScoreError, track_notes

# Within one tick: settings before notes, and a note's end before the next note's start, so that
# repeated pitches and the jump from the last bar back to the first both sound cleanly.
PROGRAM, CONTROL, NOTE_OFF, NOTE_ON = range(4)


def variable_length(value):
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(groups))


def meta(kind, payload):
    return bytes([0xFF, kind]) + variable_length(len(payload)) + payload


def chunk(events, end_tick):
    """events: (tick, order, bytes) in any order; closed with an end-of-track at end_tick."""
    body = bytearray()
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += variable_length(tick - now) + data
        now = tick
    body += variable_length(end_tick - now) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def conductor_track(score):
    first, second = (int(value) for value in score.setting("swing").split())
    beats, unit = (int(value) for value in score.setting("meter").split("/"))
    half_beat = score.division // 2
    text = lambda kind, key: meta(kind, score.setting(key).encode("latin-1"))
    events = [
        (0, 0, text(0x03, "title")),
        (0, 0, text(0x02, "copyright")),
        (0, 0, meta(0x58, bytes([beats, unit.bit_length() - 1, 24, 8]))),
    ]
    # The swing: the first half of every beat is played slower than the second.
    for index, tick in enumerate(range(0, score.length_ticks, half_beat)):
        tempo = first if index % 2 == 0 else second
        events.append((tick, 1, meta(0x51, tempo.to_bytes(3, "big"))))
    return chunk(events, score.length_ticks)


def instrument_track(score, track):
    channel = int(track.settings["channel"]) - 1
    if not 0 <= channel <= 15:
        raise ScoreError(f"track '{track.name}': channel must be 1 to 16")
    events = [(0, CONTROL, meta(0x03, track.name.encode("latin-1")))]
    if "program" in track.settings:
        events.append((0, PROGRAM, bytes([0xC0 | channel, int(track.settings["program"]) - 1])))
    elif not track.is_drums:
        raise ScoreError(f"track '{track.name}' has no program")
    else:
        # Drums have no instrument of their own, but the track still opens with its program.
        events.append((0, PROGRAM, bytes([0xC0 | channel, 0])))
    for controller, key in ((7, "volume"), (10, "pan"), (91, "reverb")):
        if key in track.settings:
            events.append((0, CONTROL, bytes([0xB0 | channel, controller, int(track.settings[key])])))
    for start, length, pitch, velocity in track_notes(score, track):
        end = start + length
        if end > score.length_ticks:
            raise ScoreError(f"track '{track.name}': a note runs past the end of the song")
        events.append((start, NOTE_ON, bytes([0x90 | channel, pitch, velocity])))
        events.append((end, NOTE_OFF, bytes([0x80 | channel, pitch, 0])))
    return chunk(events, score.length_ticks)


def song_bytes(score):
    tracks = [conductor_track(score)] + [instrument_track(score, track) for track in score.tracks]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), score.division)
    return header + b"".join(tracks)


def last_note_end(score):
    return max(start + length for track in score.tracks for start, length, _, _ in track_notes(score, track))
