#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class Game;

// Writes the game's state after a tick as one JSON object on one line (JSON Lines): the tick, the
// scene and its frozen flag, score, lives and level, the bartender, every customer and glass of the
// level in roster order, the effects played during the tick and the music player's state.
// Positions are written as the program holds them, in the shortest form that reads back exactly,
// so the same run always gives the same bytes.
class SimStateWriter
{
public:
    static std::string line(Game& game, std::uint32_t tick, const std::vector<int>& effects);
    static void write(std::ostream& output, Game& game, std::uint32_t tick, const std::vector<int>& effects);
};
