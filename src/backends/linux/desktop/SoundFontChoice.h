#pragma once

#include <string>

// The soundfont the music is played with: the one the setting names, else FluidSynth's own
// default, else the system's General MIDI soundfont (Debian's alternatives default-GM.sf3, then
// default-GM.sf2). A name whose file does not exist or is no soundfont is passed over; empty when
// none is left.
std::string chooseSoundFont(const std::string& setting, const std::string& fluidDefault);
