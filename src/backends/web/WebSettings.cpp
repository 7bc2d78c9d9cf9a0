#include "backends/web/WebSettings.h"

#include "backends/web/WebPage.h"
#include "online/SettingsFile.h"
#include "platform/TextEncoding.h"

namespace
{
// The settings that name the hosts of the score server and of the pages the game opens.
constexpr const char* originHostSettings[] = {"scoreServerHost", "makerWebHost", "redirectHost"};

class WebSettingsKey : public SettingsKey
{
public:
    explicit WebSettingsKey(std::string itemName) : item(std::move(itemName))
    {
        std::string text;
        if (!webPage::loadSettings(item, text))
            return;
        if (std::optional<SettingsFile::Contents> stored = SettingsFile::parse(utf8ToWindows1252(text)))
        {
            values = std::move(stored->values);
            unreadLines = std::move(stored->unreadLines);
        }
    }

    std::optional<SettingsValue> read(const std::string& name) override
    {
        const auto found = values.find(name);
        if (found != values.end())
            return found->second;
        for (const char* setting : originHostSettings)
        {
            if (name == setting)
                return SettingsValue::ofString(webPage::pageHost());
        }
        return std::nullopt;
    }

    bool write(const std::string& name, const SettingsValue& value) override
    {
        if (name.empty())
            return false;
        values[name] = value;
        webPage::storeSettings(item, windows1252ToUtf8(SettingsFile::format(values, unreadLines)));
        return true;
    }

private:
    std::string item;
    SettingsValues values;
    // Lines of the stored text that this version cannot read, written back as they are.
    std::vector<std::string> unreadLines;
};
}

std::unique_ptr<SettingsKey> WebSettings::openKey(const std::string& path, const std::string&)
{
    if (path.empty())
        return nullptr;
    return std::make_unique<WebSettingsKey>("sandolin:" + path);
}
