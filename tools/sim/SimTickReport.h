#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The menu's texts in walk order (each bar item, then the items of its popup) and the captions
// of the panel's buttons from top to bottom, in UTF-8.
struct SimCaptions
{
    std::vector<std::string> menu;
    std::vector<std::string> buttons;

    bool operator==(const SimCaptions&) const = default;
};

// What happened around the program during one tick, besides the game's own state: everything
// since the previous state line.
struct SimTickReport
{
    std::uint32_t tick = 0;
    std::vector<int> effects;
    std::vector<std::uint16_t> commands;
    std::vector<int> dialogs;
    // Captions of the message boxes shown, in UTF-8.
    std::vector<std::string> messageBoxes;
    std::vector<std::string> urls;
    // Only when the captions changed since they were last reported (and in the first line).
    std::optional<SimCaptions> captions;
};
