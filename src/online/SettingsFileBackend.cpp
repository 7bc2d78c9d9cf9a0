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
    return i == a.size() && !b[i];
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
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        {
            text.append(chunk, static_cast<std::size_t>(in.gcount()));
            if (text.size() > SettingsFile::maximumSize)
            {
                return std::nullopt;
            }
        }
        std::optional<SettingsFile::Contents> contents = SettingsFile::parse(text);
        if (contents && !contents->unreadLines.empty() && !toldOfUnreadLines)
        {
            toldOfUnreadLines = true;
            std::fprintf(stderr, "sandolin: %s: %zu line(s) cannot be read; they are skipped and kept as they are\n",
                         file.string().c_str(), contents->unreadLines.size());
        }
        return contents;
    }

    bool replaceFile(const std::string& text) const
    {
        std::filesystem::path temporary = file;
        temporary += ".tmp" + std::to_string(std::random_device{}());
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
            if (!out)
            {
                out.close();
                std::error_code ignored;
                std::filesystem::remove(temporary, ignored);
                return false;
            }
        }
        std::error_code error;
        std::filesystem::rename(temporary, file, error);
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
        const bool skip = first && equalsIgnoringCase(part, "SOFTWARE");
        first = false;
        if (skip)
        {
            continue;
        }
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos)
        {
            return {};
        }
        directory /= part;
        any = true;
    }
    if (!any)
    {
        return {};
    }
    return directory / valuesFileName;
}

std::unique_ptr<SettingsKey> SettingsFileBackend::openKey(const std::string& path, const std::string&)
{
    std::filesystem::path file = fileOfKey(path);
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
    return std::make_unique<SettingsFileKey>(std::move(file));
}
