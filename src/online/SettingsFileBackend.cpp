/*
 * Keeps settings in files, one for each key, with the parts of a key's path as folders below the
 * root. Opening a key makes its folder but not its file. A read parses the whole file; a write
 * parses it, changes one value and puts a complete new file in its place. No values are held
 * between calls, so edits made to the file meanwhile are picked up.
 */
#include "online/SettingsFileBackend.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "online/SettingsFile.h"

namespace
{
const char* const valuesFileName = "values";

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        {
            return false;
        }
    }
    // Both must end together: "SOFT" runs out before "SOFTWARE" and does not match.
    return i == a.size() && !b[i];
}

// A settings file that is a link (into a folder of the user's own settings, say) stays one: the
// file it leads to is the one replaced.
std::filesystem::path linkTarget(std::filesystem::path path)
{
    // Beyond this many links in a row there is a loop.
    constexpr int maximumLinks = 40;
    // The links are followed here because a rename onto a link would replace the link itself.
    for (int links = 0; links < maximumLinks; ++links)
    {
        std::error_code error;
        // A path that does not exist yet is no link either, so a new file ends the walk.
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        // A relative link counts from the folder it lies in: /a/values leading to ../b/v continues
        // at /a/../b/v.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// The file holds the player's e-mail address: a new one is for its owner alone, an existing one
// keeps the mode it was given.
std::filesystem::perms modeFor(const std::filesystem::path& target)
{
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::status(target, error);
    if (!error && std::filesystem::is_regular_file(existing))
        return existing.permissions() & std::filesystem::perms::mask;
    return std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
}

class SettingsFileKey : public SettingsKey
{
public:
    explicit SettingsFileKey(std::filesystem::path file) : file(std::move(file)) {}

    std::optional<SettingsValue> read(const std::string& name) override
    {
        const std::optional<SettingsFile::Contents> contents = load();
        if (!contents)
        {
            return std::nullopt;
        }
        const auto found = contents->values.find(name);
        if (found == contents->values.end())
        {
            return std::nullopt;
        }
        return found->second;
    }

    // What could not be read is written back as it was; a file too large to be the program's is
    // left alone.
    bool write(const std::string& name, const SettingsValue& value) override
    {
        // A line with an empty name would come back as unread, so such a value could never be
        // found again.
        if (name.empty())
        {
            return false;
        }
        std::optional<SettingsFile::Contents> contents = load();
        if (!contents)
        {
            return false;
        }
        contents->values[name] = value;
        return replaceFile(SettingsFile::format(contents->values, contents->unreadLines));
    }

private:
    // A missing file holds nothing; nothing when the file is too large to be a settings file.
    std::optional<SettingsFile::Contents> load()
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            return SettingsFile::Contents{};
        }
        std::string text;
        char chunk[4096];
        // The last chunk is usually short, and read then reports failure although bytes arrived;
        // without the second test the end of the file would be lost.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
            // Checking after each chunk bounds the memory used to the limit and one chunk, however
            // large the file is.
            if (text.size() > SettingsFile::maximumSize)
            {
                return std::nullopt;
            }
        }
        std::optional<SettingsFile::Contents> contents = SettingsFile::parse(text);
        // Each read and write loads the file again, so the flag limits the message to one for each
        // key object.
        if (contents && !contents->unreadLines.empty() && !toldOfUnreadLines)
        {
            toldOfUnreadLines = true;
            std::fprintf(stderr, "sandolin: %s: %zu line(s) cannot be read; they are skipped and kept as they are\n",
                         file.string().c_str(), contents->unreadLines.size());
        }
        return contents;
    }

    // The temporary file lies beside the final target, after links are followed, because a rename
    // works only within one file system. Until the rename the old file stays as it was.
    bool replaceFile(const std::string& text) const
    {
        const std::filesystem::path target = linkTarget(file);
        std::filesystem::path temporary = target;
        temporary += ".tmp" + std::to_string(std::random_device{}());
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            // The mode is the file's before anything of the text is in it.
            std::error_code modeError;
            if (out)
                std::filesystem::permissions(temporary, modeFor(target), modeError);
            if (!modeError)
            {
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
                out.flush();
            }
            // A failed open, a failed write and a mode that could not be set all end here. The
            // stream is closed first because some systems do not delete an open file.
            if (!out || modeError)
            {
                out.close();
                std::error_code ignored;
                std::filesystem::remove(temporary, ignored);
                return false;
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, target, error);
        if (error)
        {
            std::filesystem::remove(temporary, error);
            return false;
        }
        return true;
    }

    std::filesystem::path file;
    bool toldOfUnreadLines = false;
};
}

SettingsFileBackend::SettingsFileBackend(std::filesystem::path root) : root(std::move(root)) {}

std::filesystem::path SettingsFileBackend::fileOfKey(const std::string& path) const
{
    std::filesystem::path directory = root;
    bool first = true;
    bool any = false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '\\'))
    {
        // Only a leading part is dropped, in any letter case: "Software\Sandolin" becomes
        // Sandolin/values below the root.
        const bool skip = first && equalsIgnoringCase(part, "SOFTWARE");
        first = false;
        if (skip)
        {
            continue;
        }
        // Parts such as ".." or one with a slash could lead out of the root, so they refuse the
        // whole path. A doubled backslash gives an empty part and is refused too; a single one at
        // the end gives no part and is accepted.
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos)
        {
            return {};
        }
        directory /= part;
        any = true;
    }
    // An empty path, or "SOFTWARE" alone, names no key; openKey turns the empty result into a null
    // pointer.
    if (!any)
    {
        return {};
    }
    return directory / valuesFileName;
}

std::unique_ptr<SettingsKey> SettingsFileBackend::openKey(const std::string& path, const std::string&)
{
    std::filesystem::path file = fileOfKey(path);
    // With an empty root the folders would be made relative to the working directory.
    if (root.empty() || file.empty())
    {
        return nullptr;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error || !std::filesystem::is_directory(file.parent_path(), error))
    {
        return nullptr;
    }
    // The key holds its own copy of the path, so it does not depend on this object staying alive.
    return std::make_unique<SettingsFileKey>(std::move(file));
}
