"""Reads the song's text score (assets/music/*.score) into tracks of timed MIDI events.

The score names its sections and their lengths in bars, the order they are played in, and for
every track the notes of each section. Notes are written as pitch/duration ("e5/8", "c#4/4.",
"[c4 e4 g4]/2" for a chord, "r/4" for a rest); drum parts are grids of hits, one row per drum.
Every bar is checked to add up to exactly one bar, so a slip in the score stops the build.
"""

import re

NOTE_OFFSETS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
NOTE_PATTERN = re.compile(r"^([a-g])(#|b)?(-?\d)$")
DURATION_PATTERN = re.compile(r"^(\d+)(\.?)$")


class ScoreError(Exception):
    pass


class Track:
    def __init__(self, name, is_drums):
        self.name = name
        self.is_drums = is_drums
        self.settings = {}
        self.sections = {}
        self.grooves = {}


class Score:
    def __init__(self):
        self.settings = {}
        self.section_bars = {}
        self.form = []
        self.tracks = []

    def setting(self, key):
        if key not in self.settings:
            raise ScoreError(f"the score has no '{key}' line")
        return self.settings[key]

    @property
    def division(self):
        return int(self.setting("division"))

    @property
    def bar_ticks(self):
        beats, unit = self.setting("meter").split("/")
        return int(beats) * self.division * 4 // int(unit)

    @property
    def length_ticks(self):
        return sum(self.section_bars[name] for name in self.form) * self.bar_ticks


def parse_pitch(text, where):
    match = NOTE_PATTERN.match(text)
    if not match:
        raise ScoreError(f"{where}: '{text}' is not a pitch")
    letter, accidental, octave = match.groups()
    number = (int(octave) + 1) * 12 + NOTE_OFFSETS[letter]
    number += {"#": 1, "b": -1, None: 0}[accidental]
    if not 0 <= number <= 127:
        raise ScoreError(f"{where}: '{text}' is outside the MIDI range")
    return number


def parse_duration(text, division, where):
    match = DURATION_PATTERN.match(text)
    if not match or int(match.group(1)) == 0:
        raise ScoreError(f"{where}: '{text}' is not a duration")
    whole = division * 4
    value = int(match.group(1))
    if whole % value:
        raise ScoreError(f"{where}: 1/{value} is not a whole number of ticks")
    ticks = whole // value
    if match.group(2):
        if ticks % 2:
            raise ScoreError(f"{where}: dotted 1/{value} is not a whole number of ticks")
        ticks += ticks // 2
    return ticks


def split_notes(bar_text):
    """Splits a bar into note tokens, keeping a bracketed chord with its duration as one token."""
    tokens = []
    position = 0
    text = bar_text.strip()
    while position < len(text):
        if text[position].isspace():
            position += 1
            continue
        if text[position] == "[":
            close = text.find("]", position)
            if close < 0:
                raise ScoreError(f"unclosed chord in '{bar_text.strip()}'")
            end = close
            while end < len(text) and not text[end].isspace():
                end += 1
            tokens.append(text[position:end])
            position = end
            continue
        end = position
        while end < len(text) and not text[end].isspace():
            end += 1
        tokens.append(text[position:end])
        position = end
    return tokens


def parse_bar(bar_text, division, where):
    """Returns (start, length, [pitches]) for every note of one bar; rests give no entry."""
    notes = []
    time = 0
    for token in split_notes(bar_text):
        if "/" not in token:
            raise ScoreError(f"{where}: '{token}' has no duration")
        pitch_text, duration_text = token.rsplit("/", 1)
        length = parse_duration(duration_text, division, where)
        if pitch_text.startswith("[") and pitch_text.endswith("]"):
            pitches = [parse_pitch(p, where) for p in pitch_text[1:-1].split()]
        elif pitch_text == "r":
            pitches = []
        else:
            pitches = [parse_pitch(pitch_text, where)]
        if pitches:
            notes.append((time, length, pitches))
        time += length
    return notes, time


COMMENT_PATTERN = re.compile(r"(^|\s)#.*$")


def strip_comment(line):
    """A comment starts with '#' at the start of a line or after a space; a sharp (g#4) is not one."""
    return COMMENT_PATTERN.sub("", line).rstrip()


def read_score(path):
    score = Score()
    track = None
    current_section = None
    current_groove = None
    with open(path, encoding="utf-8") as source:
        lines = source.read().splitlines()
    for number, raw in enumerate(lines, 1):
        where = f"{path}:{number}"
        line = strip_comment(raw)
        if not line.strip():
            continue
        indented = line[0].isspace()
        words = line.split()
        if not indented:
            current_section = current_groove = None
            if words[0] in ("track", "drums"):
                track = Track(" ".join(words[1:]), words[0] == "drums")
                score.tracks.append(track)
            elif words[0] == "sections":
                for entry in words[1:]:
                    name, bars = entry.split(":")
                    score.section_bars[name] = int(bars)
                track = None
            elif words[0] == "form":
                score.form = words[1:]
                track = None
            else:
                score.settings[words[0]] = " ".join(words[1:])
                track = None
            continue
        if track is None:
            raise ScoreError(f"{where}: indented line outside a track")
        stripped = line.strip()
        if stripped.startswith("|"):
            if current_groove is not None:
                raise ScoreError(f"{where}: a groove row needs a drum name")
            if current_section is None:
                raise ScoreError(f"{where}: bars before any section name")
            track.sections[current_section].append(stripped)
        elif words[0] == "groove":
            current_groove = words[1]
            current_section = None
            track.grooves[current_groove] = []
        elif words[0] in score.section_bars and "|" in stripped:
            current_section = words[0]
            current_groove = None
            track.sections.setdefault(current_section, []).append(stripped[len(words[0]):])
        elif current_groove is not None and "|" in stripped:
            track.grooves[current_groove].append((words[0], int(words[1]), int(words[2]),
                                                  stripped.split("|", 1)[1], where))
        else:
            track.settings[words[0]] = " ".join(words[1:])
    check_form(score)
    return score


def check_form(score):
    for name in score.form:
        if name not in score.section_bars:
            raise ScoreError(f"the form names an unknown section '{name}'")
    for track in score.tracks:
        for name in track.sections:
            if name not in score.section_bars:
                raise ScoreError(f"track '{track.name}' has an unknown section '{name}'")


def bars_of(text_lines):
    bars = []
    for text in text_lines:
        bars.extend(part for part in text.split("|") if part.strip())
    return bars


def groove_notes(track, name, bar_ticks, where):
    """The hits of one drum groove as (start, length, [drum note], velocity)."""
    if name not in track.grooves:
        raise ScoreError(f"{where}: unknown groove '{name}'")
    hits = []
    for drum, note, velocity, pattern, row_where in track.grooves[name]:
        steps = pattern.replace(" ", "").replace("|", "")
        if bar_ticks % len(steps):
            raise ScoreError(f"{row_where}: {len(steps)} steps do not divide a bar")
        step = bar_ticks // len(steps)
        for index, mark in enumerate(steps):
            if mark == ".":
                continue
            if mark not in "xX":
                raise ScoreError(f"{row_where}: '{mark}' is not a hit ('x', 'X' or '.')")
            accent = 24 if mark == "X" else 0
            hits.append((index * step, step, [note], min(127, velocity + accent)))
    return hits


def track_notes(score, track):
    """Every note of a track over the whole form as (start, length, pitch, velocity)."""
    bar_ticks = score.bar_ticks
    velocity = int(track.settings.get("velocity", 96))
    notes = []
    start = 0
    for section in score.form:
        expected = score.section_bars[section]
        bars = bars_of(track.sections.get(section, []))
        if bars and len(bars) != expected:
            raise ScoreError(f"track '{track.name}', section {section}: {len(bars)} bars, the section has {expected}")
        for index, bar in enumerate(bars):
            where = f"track '{track.name}', section {section}, bar {index + 1}"
            if track.is_drums:
                bar_notes = [hit for groove in bar.split() for hit in groove_notes(track, groove, bar_ticks, where)]
            else:
                parsed, length = parse_bar(bar, score.division, where)
                if length != bar_ticks:
                    raise ScoreError(f"{where}: the notes add up to {length} ticks, a bar has {bar_ticks}")
                bar_notes = [(time, ticks, pitches, velocity) for time, ticks, pitches in parsed]
            bar_start = start + index * bar_ticks
            for time, ticks, pitches, note_velocity in bar_notes:
                for pitch in pitches:
                    notes.append((bar_start + time, ticks, pitch, note_velocity))
        start += expected * bar_ticks
    return notes
