#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Where the program keeps replays between runs, beside its settings: the last game and each
// user's best game. Names are plain file names made by the portable code (letters, digits, "-",
// "_", "." only). A save replaces the stored replay only once the new one is whole, so a failed
// save (a full disk) leaves the previous one as it was.
class ReplayStore
{
public:
    // The largest replay anybody reads or sends: a long game takes a few kilobytes.
    static constexpr std::size_t maxBytes = std::size_t{256} * 1024;

    virtual ~ReplayStore() = default;
    virtual bool save(const std::string& name, const std::string& bytes) = 0;
    virtual std::optional<std::string> load(const std::string& name) = 0;
};
