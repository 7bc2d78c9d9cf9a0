"""The game's screens composed from the archive's frames with the objects at their places:
the play scene, the bartender at each tap, the intro and the game-over screen."""
import numpy as np

import scene_layout as layout
from composite import blend, draw_sprite

SCREEN = (263, 420)


def blank_screen():
    screen = np.zeros(SCREEN + (4,), np.uint8)
    screen[..., 3] = 255
    return screen


def draw_score(screen, sets, value):
    digits = sets["figures.ani"]
    left = layout.SCORE_POSITION[0]
    for character in str(value):
        frame = digits[int(character)]
        blend(screen, frame, left, layout.SCORE_POSITION[1])
        left += frame.shape[1] + layout.SCORE_SPACING


def draw_lives(screen, sets, count):
    icon = sets["liv.ani"][0]
    for k in range(count):
        blend(screen, icon, layout.LIVES_POSITION[0] + k * (icon.shape[1] + layout.LIVES_SPACING),
              layout.LIVES_POSITION[1])


def play_scene(sets, bartender_frame, bartender_position, customers, glasses, score, lives):
    """customers: (counter, x, kind, frame offset, drinking); glasses: (counter, x, frame, empty).
    Objects are drawn back to front by depth as the scene does."""
    screen = blank_screen()
    blend(screen, sets["bakgr.ani"][0], 0, 0)
    drawables = [(0.0, sets["bartandglass.ani"][bartender_frame]) + tuple(bartender_position)]
    for counter, x, kind, offset, drinking in customers:
        y = layout.CUSTOMER_START[counter][1]
        depth = 10 - y if drinking else -y
        drawables.append((depth, sets["kunder.ani"][kind * 5 + offset], x, y))
    for counter, x, frame, empty in glasses:
        y = layout.GLASS_START[counter][1]
        drawables.append((0.0 if empty else -10 - y, sets["bartandglass.ani"][frame], x, y))
    for _, frame, x, y in sorted(drawables, key=lambda d: -d[0]):
        draw_sprite(screen, frame, x, y)
    draw_score(screen, sets, score)
    draw_lives(screen, sets, lives)
    return screen


def busy_play_scene(sets):
    """Every kind of customer, one of them drinking and one at the very end of his counter
    next to the bartender, who serves on counter 1; full glasses sliding out, empties coming
    back."""
    customers = [(0, 22, 0, 0, False), (0, 128, 1, 4, True), (1, 64, 2, 1, False),
                 (1, 214, 3, 2, False), (2, 40, 1, 3, False), (2, 168, 4, 0, False),
                 (2, layout.CUSTOMER_END_X[2], 2, 2, False), (3, 30, 3, 1, False),
                 (3, 200, 0, 2, False)]
    glasses = [(0, 206, 6, True), (1, layout.GLASS_START[1][0] - 40, 5, False),
               (2, 236, 5, False), (3, 290, 6, True)]
    return play_scene(sets, 1, layout.SERVE_POSITIONS[1], customers, glasses, 1234, 3)


def bartender_at_every_tap(sets):
    """The right end of the bar four times: the bartender filling at each counter's tap."""
    crops = []
    for counter in range(4):
        screen = play_scene(sets, 0, layout.FILL_POSITIONS[counter], [], [], 0, 0)
        crops.append(screen[:, 230:])
    return np.concatenate([np.pad(c, ((0, 0), (0, 4), (0, 0)), constant_values=255) for c in crops], axis=1)


def intro_scenes(sets):
    closed, opened = blank_screen(), blank_screen()
    for screen in (closed, opened):
        blend(screen, sets["intro.ani"][0], 0, 0)
    draw_sprite(closed, sets["lock.ani"][0], *layout.CAP_POSITION)
    draw_sprite(opened, sets["fizz.ani"][1], *layout.FIZZ_POSITION)
    draw_sprite(opened, sets["lock.ani"][0], layout.CAP_POSITION[0] - 3 * 4, layout.CAP_POSITION[1] - 8 * 4)
    return closed, opened


def game_over_scene(sets):
    screen = blank_screen()
    blend(screen, sets["bakgr.ani"][0], 0, 0)
    blend(screen, sets["gameover.ani"][0], *layout.GAME_OVER_TITLE_REST)
    draw_score(screen, sets, 1234)
    return screen
