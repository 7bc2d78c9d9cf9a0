#pragma once

// The program's look on the default screen: the panel's buttons and the dialogs' controls drawn
// compactly at the sizes the program lays them out at. GTK must be initialised.
void installDesktopStyle();
