#include "backends/web/WebSettings.h"

#include "backends/web/WebPage.h"
#include "online/SettingsFile.h"
#include "platform/TextEncoding.h"

namespace
{
// The settings that name the hosts of the score server and of the pages the game opens.
constexpr const char* originHostSettings[] = {"scoreServerHost", "makerWebHost", "redirectHost"};

// What the storage holds under the item now: another tab of the page may have written it since
// this one last looked.
SettingsFile::Contents storedContents(const std::string& item)
{
    std::string text;
    if (!webPage::loadSettings(item, text))
        return {};
    std::optional<SettingsFile::Contents> stored = SettingsFile::parse(utf8ToWindows1252(text));
    return stored ? std::move(*stored) : SettingsFile::Contents{};
}

class WebSettingsKey : public SettingsKey
{
public:
    explicit WebSettingsKey(std::string itemName) : item(std::move(itemName)) {}

    std::optional<SettingsValue> read(const std::string& name) override
    {
        if (const auto kept = unstored.find(name); kept != unstored.end())
            return kept->second;
        const SettingsFile::Contents stored = storedContents(item);
        if (const auto found = stored.values.find(name); found != stored.values.end())
            return found->second;
        for (const char* setting : originHostSettings)
        {
            if (name == setting)
                return SettingsValue::ofString(webPage::pageHost());
        }
        return std::nullopt;
    }

    // Only this one value changes in what is stored now, so that two tabs of the page keep each
    // other's changes to the other values.
    bool write(const std::string& name, const SettingsValue& value) override
    {
        if (name.empty())
            return false;
        SettingsFile::Contents stored = storedContents(item);
        stored.values[name] = value;
        if (webPage::storeSettings(item, windows1252ToUtf8(SettingsFile::format(stored.values, stored.unreadLines))))
            unstored.erase(name);
        else
            unstored[name] = value;
        return true;
    }

private:
    std::string item;
    // Values the storage refused to keep (full, disabled, private mode): they last for the session.
    SettingsValues unstored;
};
}

std::unique_ptr<SettingsKey> WebSettings::openKey(const std::string& path, const std::string&)
{
    if (path.empty())
        return nullptr;
    return std::make_unique<WebSettingsKey>("sandolin:" + path);
}
