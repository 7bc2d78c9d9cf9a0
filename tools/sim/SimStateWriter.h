#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "SimTickReport.h"

class Program;

// Writes the game's state after a tick as one JSON object on one line (JSON Lines): the tick, the
// scene and its frozen flag, score, lives and level, the bartender, every customer and glass of the
// level in roster order, the effects played during the tick, the music player's state and the
// best score; then the commands carried out, dialogs opened, message boxes shown and web
// addresses opened since the previous line, and the menu and panel captions when they changed.
// Positions are written as the program holds them, in the shortest form that reads back exactly,
// so the same run always gives the same bytes. Texts are UTF-8.
class SimStateWriter
{
public:
    static std::string line(Program& program, const SimTickReport& report);
    static void write(std::ostream& output, Program& program, const SimTickReport& report);
};
