"""What the sprite archive holds: every animation file with the drawings its frames come from,
the scene palette each picture is quantized to, and the order of the archive's members."""
from dataclasses import dataclass
from pathlib import Path

ASSETS = Path(__file__).resolve().parents[3] / "assets" / "pictures"


@dataclass(frozen=True)
class Sheet:
    """A drawing holding `count` frames of one size in a grid, `columns` to a row, with `gap`
    pixels between neighbouring cells."""
    drawing: str
    width: int
    height: int
    count: int
    columns: int = 1
    gap: int = 0

    def cell(self, index):
        column, row = index % self.columns, index // self.columns
        left = column * (self.width + self.gap)
        top = row * (self.height + self.gap)
        return left, top


@dataclass(frozen=True)
class Animation:
    """One animation file. With `alpha`, a companion file carries the drawing's antialiased
    edges; without, pixels are either opaque or transparent, and edge pixels are blended over
    `matte`, the colour the picture is meant to stand on. `weight` is how much each of its
    pixels counts when the scene's palette is chosen: small sprites that the eye follows get
    more than the big backdrops, so that their colours come out true."""
    name: str
    scene: str
    sheets: tuple
    alpha: bool = False
    matte: tuple = (255, 255, 255)
    weight: float = 1.0

    @property
    def companion_name(self):
        return self.name.replace(".ani", "_a.ani", 1)


INTRO, GAME = "intro", "game"
PALETTE_NAMES = {INTRO: "intro.pal", GAME: "game.pal"}

ANIMATIONS = (
    Animation("bakgr.ani", GAME, (Sheet("bakgr.svg", 420, 263, 1),)),
    Animation("intro.ani", INTRO, (Sheet("intro.svg", 420, 263, 1),)),
    Animation("gameover.ani", GAME, (Sheet("gameover.svg", 251, 84, 1),), alpha=True, weight=2.0),
    Animation("bartandglass.ani", GAME,
              (Sheet("bartender.svg", 78, 145, 5, columns=5, gap=10),
               Sheet("glass.svg", 16, 34, 2, columns=2, gap=10)), alpha=True, weight=4.0),
    Animation("kunder.ani", GAME, (Sheet("customers.svg", 46, 82, 30, columns=5, gap=10),),
              alpha=True, weight=4.0),
    Animation("figures.ani", GAME, (Sheet("digits.svg", 14, 15, 10, columns=10, gap=4),),
              matte=(62, 38, 22), weight=4.0),
    Animation("fizz.ani", INTRO, (Sheet("fizz.svg", 44, 28, 4, columns=4, gap=10),),
              matte=(168, 222, 240), weight=4.0),
    Animation("liv.ani", GAME, (Sheet("life.svg", 23, 20, 1),), matte=(62, 38, 22), weight=4.0),
    Animation("lock.ani", INTRO, (Sheet("cap.svg", 37, 26, 1),), alpha=True, weight=4.0),
)

ARCHIVE_ORDER = (
    "gameover.ani", "bartandglass.ani", "bartandglass_a.ani", "figures.ani", "fizz.ani",
    "game.pal", "bakgr.ani", "gameover_a.ani", "intro.ani", "intro.pal", "kunder.ani",
    "kunder_a.ani", "liv.ani", "lock.ani", "lock_a.ani",
)
