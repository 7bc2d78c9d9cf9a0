#pragma once

class ButtonBar;

// Puts the six command buttons into the panel beside the game picture, from the top of the
// picture to its bottom edge.
void setUpCommandPanel(ButtonBar& panel);
