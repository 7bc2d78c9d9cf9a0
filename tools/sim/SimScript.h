#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// One scripted event: what happens before the input sample of a game tick.
struct SimEvent
{
    enum class Verb
    {
        Down,
        Up,
        Tap,
        Command,
        Focus,
        Menu
    };

    std::uint32_t tick = 0;
    Verb verb = Verb::Down;
    // Down, Up, Tap: a Windows virtual-key code. Command: the command number. Focus: 1 on, 0 off.
    // Menu: how many milliseconds the menu stays open.
    std::uint32_t argument = 0;
};

// The events of a script, in the order of their ticks; events of the same tick keep the order in
// which the script lists them. The answers to dialogs and message boxes have no tick: they form
// one queue, in the order of the script, taken whenever a dialog or message box needs an answer.
struct SimScript
{
    std::vector<SimEvent> events;
    std::vector<std::string> answers;
};

// Reads scripts of one event per line, "TICK VERB ARGS", with TICK >= 1:
//   down KEY, up KEY, tap KEY   KEY one of up, down, left, right, space, enter, f1
//   command N                   N a command number, 0..65535
//   focus on, focus off
//   menu MS                     a menu opened and kept open for MS milliseconds
// and answer lines without a tick, "dialog N ACTION TEXTS" or "messagebox ANSWER" (see SimAnswerLine.h).
// Blank lines and lines whose first non-blank character is "#" are ignored.
class SimScriptParser
{
public:
    // The script, or nothing with error set to "line N: ..." for the first malformed line.
    static std::optional<SimScript> parse(std::istream& input, std::string& error);
    static std::optional<SimScript> parse(const std::string& text, std::string& error);
};
