/*
 * Turns one text line of a sim script into a checked ScriptedAnswer. The line is split into words;
 * the leading ones give the dialog number, with 0 for a message box, the next is the action and
 * the rest are its arguments. A table of accepted forms then decides whether that action exists
 * there and how many arguments it takes. A line that fails a step yields no answer and sets the
 * caller's error text.
 */
#include "SimAnswerLine.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace
{
struct AnswerForm
{
    int dialogId;
    const char* action;
    // Every count of arguments the action accepts.
    std::vector<std::size_t> argumentCounts;
};

// Holds one row per pair of dialog number and action, because parseAnswerLine lets the first
// matching row settle the line; a second row for the same pair would never be reached. Action "ok"
// of dialog 131 takes 0 or 2 arguments, so a single text is refused.
const std::vector<AnswerForm>& answerForms()
{
    static const std::vector<AnswerForm> forms{
        {129, "ok", {0}},      {135, "yes", {0}},     {135, "no", {0}},      {131, "ok", {0, 2}},
        {131, "cancel", {0}},  {131, "newuser", {0}}, {380, "send", {2}},    {380, "cancel", {0}},
        {0, "yes", {0}},       {0, "no", {0}},        {0, "ok", {0}},        {0, "cancel", {0}},
        {129, "key", {1}},     {135, "key", {1}},     {131, "key", {1}},     {380, "key", {1}},
        {129, "release", {1}}, {135, "release", {1}}, {131, "release", {1}}, {380, "release", {1}},
        {129, "wait", {1}},    {135, "wait", {1}},    {131, "wait", {1}},    {380, "wait", {1}},
    };
    return forms;
}

// The length and digit tests must come before std::stoul, which throws on text it cannot convert.
// "99999" gets as far as the range test and fails there; "000100" already fails for its six
// characters.
bool isWaitTime(const std::string& word)
{
    return !word.empty() && word.size() <= 5 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoul(word) <= 60000;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits at blanks; a word in double quotes may hold blanks, and "" is the empty word.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    std::size_t at = 0;
    while (true)
    {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        if (at == line.size())
            return true;
        std::string word;
        // A quote opens a quoted word only as its first character, so a"b stays one plain word.
        // Nothing escapes a quote inside a quoted word: the next one closes it.
        if (line[at] == '"')
        {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos)
            {
                error = "unterminated quote";
                return false;
            }
            word = line.substr(at + 1, close - at - 1);
            at = close + 1;
            if (at < line.size() && !isBlank(line[at]))
            {
                error = "text directly after a closing quote";
                return false;
            }
        }
        else
        {
            const std::size_t start = at;
            while (at < line.size() && !isBlank(line[at]))
                ++at;
            word = line.substr(start, at - start);
        }
        words.push_back(std::move(word));
    }
}

std::string trimmed(std::string_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    return std::string(line.substr(begin, end - begin));
}
}

bool isAnswerLine(std::string_view line)
{
    const std::string text = trimmed(line);
    // A blank line has an empty first word here and so is no answer line.
    const std::string firstWord = text.substr(0, text.find_first_of(" \t"));
    return firstWord == "dialog" || firstWord == "messagebox";
}

std::optional<ScriptedAnswer> parseAnswerLine(std::string_view line, std::string& error)
{
    std::vector<std::string> words;
    if (!splitWords(line, words, error))
        return std::nullopt;
    ScriptedAnswer answer;
    answer.line = trimmed(line);
    std::size_t actionAt = 1;
    if (words.size() >= 2 && words[0] == "messagebox")
    {
        answer.dialogId = 0;
    }
    else if (words.size() >= 3 && words[0] == "dialog")
    {
        const std::string& number = words[1];
        // from_chars stops at the first character that is no digit, so "131x" is caught by the end
        // check. Zero has to be refused because it marks a message box in the forms: "dialog 0
        // yes" would otherwise be taken for one.
        const auto [end, problem] = std::from_chars(number.data(), number.data() + number.size(), answer.dialogId);
        if (problem != std::errc() || end != number.data() + number.size() || answer.dialogId <= 0)
        {
            error = "not a dialog number: " + number;
            return std::nullopt;
        }
        actionAt = 2;
    }
    else
    {
        error = "expected \"dialog N ACTION ...\" or \"messagebox ANSWER\"";
        return std::nullopt;
    }
    answer.action = words[actionAt];
    answer.arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(actionAt) + 1, words.end());
    for (const AnswerForm& form : answerForms())
    {
        if (form.dialogId != answer.dialogId || answer.action != form.action)
            continue;
        const auto& counts = form.argumentCounts;
        if (std::find(counts.begin(), counts.end(), answer.arguments.size()) == counts.end())
        {
            error = "wrong number of texts for \"" + answer.action + "\"";
            return std::nullopt;
        }
        // arguments[0] exists here: the rows for key, release and wait accept exactly one
        // argument, and the count was checked above.
        if ((answer.action == "key" || answer.action == "release") && answer.arguments[0] != "space" &&
            answer.arguments[0] != "enter")
        {
            error = "a key in a dialog is space or enter, not " + answer.arguments[0];
            return std::nullopt;
        }
        if (answer.action == "wait" && !isWaitTime(answer.arguments[0]))
        {
            error = "a wait in a dialog is a number of milliseconds up to 60000, not " + answer.arguments[0];
            return std::nullopt;
        }
        return answer;
    }
    error = answer.forMessageBox()
                ? "a message box takes yes, no, ok or cancel"
                : "dialog " + std::to_string(answer.dialogId) + " has no answer \"" + answer.action + "\"";
    return std::nullopt;
}
