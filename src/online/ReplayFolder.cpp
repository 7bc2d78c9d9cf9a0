/*
 * Stores each replay as one file in a folder and reads it back. Saving and loading pass the name
 * through the same check before it becomes part of a path, so a name with a separator in it fails
 * instead of leading elsewhere. Loading reads at most one byte beyond the size limit and leaves it
 * to the caller to refuse what is too large. The functions at the end build names that this check
 * accepts.
 */
#include "online/ReplayFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace
{
constexpr std::size_t maxEscapedNameLength = 120;

bool isPlainName(const std::string& name)
{
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name[0] == '.')
        return false;
    for (unsigned char c : name)
    {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}
}

ReplayFolder::ReplayFolder(std::filesystem::path replayFolder) : folder(std::move(replayFolder)) {}

bool ReplayFolder::save(const std::string& name, const std::string& bytes)
{
    if (folder.empty() || !isPlainName(name))
        return false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = folder / name;
    std::filesystem::path temporary = target;
    // The random number makes it unlikely that two saves at once share a temporary file.
    temporary += ".tmp" + std::to_string(std::random_device{}());
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        written = static_cast<bool>(out);
        out.close();
        written = written && !out.fail();
    }
    if (written)
        written = std::filesystem::file_size(temporary, error) == bytes.size() && !error;
    if (written)
    {
        std::filesystem::rename(temporary, target, error);
        written = !error;
    }
    if (!written)
        std::filesystem::remove(temporary, error);
    return written;
}

std::optional<std::string> ReplayFolder::load(const std::string& name)
{
    if (folder.empty() || !isPlainName(name))
        return std::nullopt;
    std::ifstream in(folder / name, std::ios::binary);
    if (!in)
        return std::nullopt;
    // One byte more than a replay may have is enough to tell that it is too large.
    std::string bytes(ReplayStore::maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string lastReplayName()
{
    return "last.sndr";
}

std::string bestReplayName(const std::string& userName)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : userName)
    {
        // An escape is never split: at 119 characters one more still goes in whole, which gives
        // 122.
        if (escaped.size() >= maxEscapedNameLength)
            break;
        // The underscore marks an escape and so is escaped itself: "a_b" becomes "a_5Fb", and
        // different short names cannot meet in one file name.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.')
            escaped.push_back(static_cast<char>(c));
        else
        {
            escaped.push_back('_');
            escaped.push_back(digits[c >> 4]);
            escaped.push_back(digits[c & 0xF]);
        }
    }
    return "best-" + escaped + ".sndr";
}
