#pragma once

#include <optional>
#include <string>
#include <vector>

// The configuration file of sandolin-scores, named by "--config FILE": one option a line,
// "key = value", the key being the name of a command-line option without its two dashes
// ("listen = 127.0.0.1:8080" stands for "--listen 127.0.0.1:8080"). Blank lines and lines that
// start with '#' are ignored; a key may repeat where its option may (known-build). The file
// holds no option table of its own: each key is handed to the command line's, so every option
// has its key, and the values are checked by the same rules.
struct ConfigEntry
{
    std::string key;
    std::string value;
    int line = 0;
};

// The entries of a configuration text; nothing, with "line N: what is wrong" in error, for a
// line that is neither blank, a comment nor "key = value".
std::optional<std::vector<ConfigEntry>> parseConfigText(const std::string& text, std::string& error);

// The arguments with "--config FILE" replaced by the file's options, placed right after the
// command's name so that the options given on the command line come later and win. The command
// takes the keys of its own options and leaves the others (the operator's commands share the
// server's file for its database); a key that no command knows is an error. Without "--config"
// the arguments come back as they are; nothing, with a message, when the file cannot be read or
// is not valid.
std::optional<std::vector<std::string>> withConfigFile(const std::vector<std::string>& arguments, std::string& error);
