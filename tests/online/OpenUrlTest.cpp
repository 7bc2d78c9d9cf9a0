#include <gtest/gtest.h>

#include "platform/MessageBoxHost.h"
#include "platform/OpenUrl.h"
#include "platform/Service.h"
#include "platform/UrlLauncher.h"

namespace
{
class ScriptedLauncher : public UrlLauncher
{
public:
    bool openWithDefaultHandler(const std::string& url) override
    {
        attempts.push_back("default " + url);
        return defaultWorks;
    }
    std::vector<std::string> fallbackBrowsers() override { return {"first", "second"}; }
    bool startBrowser(const std::string& browser, const std::string& url) override
    {
        attempts.push_back(browser + " " + url);
        return browser == working;
    }

    bool defaultWorks = false;
    std::string working;
    std::vector<std::string> attempts;
};

class CountingMessageBoxes : public MessageBoxHost
{
public:
    MessageBoxAnswer show(const void*, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override
    {
        shown.push_back(caption + ": " + text);
        lastButtons = buttons;
        return MessageBoxAnswer::Ok;
    }
    std::vector<std::string> shown;
    MessageBoxButtons lastButtons = MessageBoxButtons::YesNo;
};

TEST(OpenUrl, TriesTheDefaultHandlerThenEachBrowserInOrderThenTellsTheUser)
{
    const struct
    {
        bool defaultWorks;
        const char* working;
        std::vector<std::string> attempts;
        bool opened;
    } cases[] = {
        {true, "", {"default u"}, true},
        {false, "first", {"default u", "first u"}, true},
        {false, "second", {"default u", "first u", "second u"}, true},
        {false, "", {"default u", "first u", "second u"}, false},
    };
    for (const auto& c : cases)
    {
        ScriptedLauncher launcher;
        launcher.defaultWorks = c.defaultWorks;
        launcher.working = c.working;
        CountingMessageBoxes boxes;
        ScopedService<UrlLauncher> installedLauncher{launcher};
        ScopedService<MessageBoxHost> installedBoxes{boxes};

        EXPECT_EQ(openUrl("u"), c.opened);
        EXPECT_EQ(launcher.attempts, c.attempts);
        if (c.opened)
        {
            EXPECT_TRUE(boxes.shown.empty());
        }
        else
        {
            EXPECT_EQ(boxes.shown, std::vector<std::string>{"error: Unable to open web browser window"});
            EXPECT_EQ(boxes.lastButtons, MessageBoxButtons::Ok);
        }
    }
}
}
