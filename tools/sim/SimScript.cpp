/*
 * Turns script text into a SimScript, one line at a time. Each line is split into words; blank and
 * # lines are dropped, answer lines are checked and kept as text, and the others become events
 * through readEvent. The first malformed line ends the parse with its number in the error, so no
 * partial script comes back. Events are sorted by tick at the end, because the session walks them
 * with an index that only moves forward.
 */
#include "SimScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

#include "SimAnswerLine.h"
#include "platform/KeySource.h"

namespace
{
struct KeyName
{
    std::string_view name;
    int virtualKey;
};

// Names match exactly, case included. The unknown-key message in readEvent lists them by hand, so
// a key added here must be added there too.
constexpr KeyName keyNames[] = {
    {"up", VirtualKey::up},       {"down", VirtualKey::down},   {"left", VirtualKey::left},
    {"right", VirtualKey::right}, {"space", VirtualKey::space}, {"enter", VirtualKey::enter},
    {"f1", VirtualKey::f1},
};

// The words are views into the caller's line and hold only while that line is unchanged. Runs of
// blanks produce no empty words: "  5 tap  f1" gives "5", "tap", "f1".
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size())
    {
        std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

std::optional<std::uint32_t> numberOf(std::string_view word, std::uint32_t largest)
{
    std::uint32_t value = 0;
    auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character that is no digit, so the end must be compared too:
    // "12x" yields 12 but leaves the x. A value too big for 32 bits, such as 4294967296, sets
    // failure.
    if (failure != std::errc() || end != word.data() + word.size() || value > largest)
        return std::nullopt;
    return value;
}

std::string quoted(std::string_view word)
{
    return "\"" + std::string(word) + "\"";
}

// Reads one event line; false with a message (without the line number) when it is malformed.
bool readEvent(const std::vector<std::string_view>& words, SimEvent& event, std::string& message)
{
    std::optional<std::uint32_t> tick = numberOf(words[0], 0xFFFFFFFFu);
    if (!tick || *tick == 0)
    {
        message = "the tick must be a whole number of at least 1, not " + quoted(words[0]);
        return false;
    }
    event.tick = *tick;
    if (words.size() < 2)
    {
        message = "a verb must follow the tick";
        return false;
    }
    std::string_view verb = words[1];
    // Tested before the argument count, so that an answer given a tick gets this message however
    // many words follow.
    if (verb == "dialog" || verb == "messagebox")
    {
        message = "an answer to a dialog or message box takes no tick: it is used when one needs an answer";
        return false;
    }
    if (words.size() != 3)
    {
        message = quoted(verb) + " takes exactly one argument";
        return false;
    }
    std::string_view argument = words[2];
    if (verb == "down" || verb == "up" || verb == "tap")
    {
        event.verb = verb == "down" ? SimEvent::Verb::Down : verb == "up" ? SimEvent::Verb::Up : SimEvent::Verb::Tap;
        auto key = std::find_if(std::begin(keyNames), std::end(keyNames),
                                [&](const KeyName& k) { return k.name == argument; });
        if (key == std::end(keyNames))
        {
            message = "unknown key " + quoted(argument) + " (keys: up, down, left, right, space, enter, f1)";
            return false;
        }
        event.argument = static_cast<std::uint32_t>(key->virtualKey);
        return true;
    }
    if (verb == "command")
    {
        // The session narrows the number to 16 bits when it posts the command; without this limit
        // 65536 would arrive as 0.
        std::optional<std::uint32_t> command = numberOf(argument, 0xFFFF);
        if (!command)
        {
            message = "the command must be a number from 0 to 65535, not " + quoted(argument);
            return false;
        }
        event.verb = SimEvent::Verb::Command;
        event.argument = *command;
        return true;
    }
    if (verb == "focus")
    {
        if (argument != "on" && argument != "off")
        {
            message = "focus is \"on\" or \"off\", not " + quoted(argument);
            return false;
        }
        event.verb = SimEvent::Verb::Focus;
        event.argument = argument == "on" ? 1 : 0;
        return true;
    }
    if (verb == "menu")
    {
        std::optional<std::uint32_t> milliseconds = numberOf(argument, 0xFFFFFFFFu);
        if (!milliseconds)
        {
            message = "the menu is kept open for a number of milliseconds, not " + quoted(argument);
            return false;
        }
        event.verb = SimEvent::Verb::Menu;
        event.argument = *milliseconds;
        return true;
    }
    message = "unknown verb " + quoted(verb) + " (verbs: down, up, tap, command, focus, menu)";
    return false;
}
}

std::optional<SimScript> SimScriptParser::parse(std::istream& input, std::string& error)
{
    SimScript script;
    std::string line;
    std::size_t number = 0;
    while (std::getline(input, line))
    {
        // Skipped lines count as well, so the number in an error is the line's place in the
        // script.
        ++number;
        std::string_view text = line;
        // getline removes only the line feed. In a script with CRLF endings the carriage return
        // would otherwise stick to the last word, and "on" would not be recognised.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        std::vector<std::string_view> words = wordsOf(text);
        if (words.empty() || words[0].front() == '#')
            continue;
        std::string message;
        if (isAnswerLine(text))
        {
            if (!parseAnswerLine(text, message))
            {
                error = "line " + std::to_string(number) + ": " + message;
                return std::nullopt;
            }
            // Only the text is kept; the session parses it again when it queues the answers.
            script.answers.emplace_back(text);
            continue;
        }
        SimEvent event;
        if (!readEvent(words, event, message))
        {
            error = "line " + std::to_string(number) + ": " + message;
            return std::nullopt;
        }
        script.events.push_back(event);
    }
    // Stability keeps events of one tick in script order: ticks 5, 2, 5 become 2, 5, 5 with the
    // two fives as written. A press and release in the same tick depend on that.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const SimEvent& a, const SimEvent& b) { return a.tick < b.tick; });
    return script;
}

std::optional<SimScript> SimScriptParser::parse(const std::string& text, std::string& error)
{
    std::istringstream input(text);
    return parse(input, error);
}
