/*
 * Keeps the accepted program files as a plain list and answers whether a pair of integrity value
 * and length is in it. readList() fills the list from a text file by way of add(), while line()
 * writes an entry in the form readList() takes. Parsing is strict, so a mistyped entry stops the
 * reading with its line number instead of being passed over.
 */
#include "KnownBuilds.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "online/HexText.h"

namespace
{
// Exactly eight digits always fit 32 bits. Each digit shifts the value by four bits: "0000001f"
// gives 1, then 1 * 16 + 15 = 31.
std::optional<std::uint32_t> lowerHex32(const std::string& text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char digit : text)
        value = (value << 4) | static_cast<std::uint32_t>(hexDigitValue(digit));
    return value;
}

// from_chars() takes no sign or leading space and reports overflow, so "-1" and "4294967296" are
// refused; "12x" is refused because end stops before the x.
std::optional<std::uint32_t> decimal32(const std::string& text)
{
    std::uint32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The next word of the line from at on, at moved past it and the spaces after it.
std::string word(const std::string& line, std::size_t& at)
{
    // In "1.0  0a1b2c3d" from 0, end is 3 and at moves to 5. At the line's end the word is empty
    // and at stays there.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    std::string found = line.substr(at, end - at);
    at = std::min(line.find_first_not_of(' ', end), line.size());
    return found;
}
}

std::optional<ProgramFileCheck> KnownBuilds::ofFile(const std::string& path)
{
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure))
        return std::nullopt;
    const ProgramFileCheck check = ProgramFileCheck::of(path);
    if (check.length == 0)
        return std::nullopt;
    return check;
}

bool KnownBuilds::isVersion(const std::string& text)
{
    return !text.empty() && text.size() <= 32 && text.find_first_not_of("0123456789.") == std::string::npos;
}

bool KnownBuilds::readList(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read the known builds list " + path;
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number)
    {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos || text[0] == '#')
            continue;
        std::size_t at = 0;
        const std::string version = word(text, at);
        const std::optional<std::uint32_t> integrity = lowerHex32(word(text, at));
        const std::optional<std::uint32_t> length = decimal32(word(text, at));
        const std::string name = text.substr(at);
        // A missing field reads as an empty word and fails here, as does a line that starts with a
        // space. Builds from the lines before a bad one stay added.
        if (!isVersion(version) || !integrity || !length || *length == 0)
        {
            error = path + ":" + std::to_string(number) +
                    ": not a known build (VERSION INTEGRITY LENGTH NAME, e.g. \"1.0 0a1b2c3d 1500000 sandolin.exe\")";
            return false;
        }
        add({*integrity, *length}, version, name);
    }
    return true;
}

std::string KnownBuilds::line(const KnownBuild& build)
{
    // Eight digits and the terminating null.
    char integrity[9];
    std::snprintf(integrity, sizeof integrity, "%08x", static_cast<unsigned>(build.check.integrity));
    std::string text = build.version + " " + integrity + " " + std::to_string(build.check.length);
    if (!build.name.empty())
        text += " " + build.name;
    return text;
}

void KnownBuilds::add(const ProgramFileCheck& build, std::string version, std::string name)
{
    builds.push_back({std::move(version), build, std::move(name)});
}

bool KnownBuilds::contains(std::uint32_t integrity, std::uint32_t length) const
{
    return versionOf(integrity, length).has_value();
}

// With the same pair listed twice, the entry added first decides the version.
std::optional<std::string> KnownBuilds::versionOf(std::uint32_t integrity, std::uint32_t length) const
{
    for (const KnownBuild& build : builds)
        if (build.check.integrity == integrity && build.check.length == length)
            return build.version;
    return std::nullopt;
}
