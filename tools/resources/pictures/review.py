#!/usr/bin/env python3
"""Renders two review pictures of the built sprite archive into docs/review/ (or OUTDIR):

    python3 tools/resources/pictures/review.py [ARCHIVE [OUTDIR]]

contact-sheet.png  every frame of every animation file over a checkerboard, twice the size
play-scene.png     the play scene as the game composes it: backdrop, bartender, customers,
                   glasses, score and lives at their places; below it the bartender at the
                   tap of each counter, the intro before and after the cap flies off, and the
                   game-over screen

The pictures are read back from the archive with the same decoding the game applies, so what
they show is what the game shows.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from system_python import ensure_imaging_modules  # noqa: E402

ensure_imaging_modules()

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

from archive_frames import load_sets  # noqa: E402
from composite import stack  # noqa: E402
from contact_sheet import contact_sheet  # noqa: E402
from scene_mockups import bartender_at_every_tap, busy_play_scene, game_over_scene, intro_scenes  # noqa: E402

ROOT = Path(__file__).resolve().parents[3]


def main(arguments):
    archive = Path(arguments[0]) if arguments else ROOT / "resources" / "sprites.zip"
    out = Path(arguments[1]) if len(arguments) > 1 else ROOT / "docs" / "review"
    try:
        sets = load_sets(archive)
    except (OSError, ValueError, KeyError) as problem:
        sys.exit(f"cannot read the sprite archive {archive}: {problem}")
    out.mkdir(parents=True, exist_ok=True)
    Image.fromarray(contact_sheet(sets), "RGBA").save(out / "contact-sheet.png")
    closed, opened = intro_scenes(sets)
    scenes = stack([busy_play_scene(sets), bartender_at_every_tap(sets),
                    np.concatenate([closed, np.full((263, 6, 4), 255, np.uint8), opened], axis=1),
                    game_over_scene(sets)])
    Image.fromarray(scenes, "RGBA").save(out / "play-scene.png")


if __name__ == "__main__":
    main(sys.argv[1:])
