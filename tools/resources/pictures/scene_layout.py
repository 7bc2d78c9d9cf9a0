"""Where the game puts its pictures on the 420 × 263 screen (sprites by their centre, pictures
by their top-left corner): the numbers the drawings are made to fit, used by the review
pictures to compose the scenes as the game does."""

CUSTOMER_START = ((20, 44), (25, 82), (25, 126), (22, 177))
CUSTOMER_END_X = (289, 293, 299, 303)
GLASS_START = ((300, 66), (305, 105), (310, 151), (315, 204))
FILL_POSITIONS = ((327, 77), (335, 115), (348, 164), (360, 214))
SERVE_POSITIONS = ((315, 75), (321, 114), (327, 162), (333, 210))
SCORE_POSITION, SCORE_SPACING = (110, 247), 1
LIVES_POSITION, LIVES_SPACING = (225, 241), -1
CAP_POSITION = (27, 57)
FIZZ_POSITION = (24, 45)
GAME_OVER_TITLE_REST = (100, 70)
