"""Builds the program's music and sound effects from their sources under assets/.

    python3 tools/resources/sound/build.py OUTDIR

writes song.mid (from assets/music/song.score) and the four effects (from the recipes in
assets/effects/) into OUTDIR. The output depends on nothing but the sources: no clock, no
unseeded randomness, so a rebuild gives the same bytes.
"""

import json
import pathlib
import sys

import midi
import score
import synth

ROOT = pathlib.Path(__file__).resolve().parents[3]


def build_song(out):
    song = score.read_score(ROOT / "assets" / "music" / "song.score")
    # The loop restarts right after the song's last event: it must fall on the last beat.
    if midi.last_note_end(song) != song.length_ticks:
        raise score.ScoreError("the last note must end exactly at the end of the song for the loop to be seamless")
    (out / "song.mid").write_bytes(midi.song_bytes(song))


def build_effects(out):
    for recipe_path in sorted((ROOT / "assets" / "effects").glob("*.json")):
        recipe = json.loads(recipe_path.read_text(encoding="utf-8"))
        samples = synth.render(recipe)
        wave = synth.wave_bytes(samples, recipe["rate"], recipe["bits"])
        (out / recipe["file"]).write_bytes(wave)


def main(arguments):
    if len(arguments) != 2:
        print("usage: build.py OUTDIR", file=sys.stderr)
        return 2
    out = pathlib.Path(arguments[1])
    out.mkdir(parents=True, exist_ok=True)
    try:
        build_song(out)
        build_effects(out)
    except (score.ScoreError, synth.RecipeError) as error:
        print(f"build.py: {error}", file=sys.stderr)
        return 1
    except (KeyError, ValueError) as error:
        # A missing field or a malformed number in a recipe or the score.
        print(f"build.py: bad source ({type(error).__name__}: {error})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
