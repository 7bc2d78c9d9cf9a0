/*
 * Checks the order in which a web address is offered to the default handler and then to the
 * fallback browsers, for the blocking openUrl and for the stepwise UrlOpening. The launchers here
 * start nothing: they write each attempt into a list and answer as the test has set them, so the
 * list shows both the order and where the attempts stopped. The launcher is installed as the
 * UrlLauncher service before the address is opened, which is how the code under test reaches it.
 */
#include <gtest/gtest.h>

#include "platform/MessageBoxHost.h"
#include "platform/OpenUrl.h"
#include "platform/Service.h"
#include "platform/UrlLauncher.h"

namespace
{
// A launcher whose outcome is fixed beforehand: defaultWorks decides for the default handler, and
// working names the one browser that starts. Each attempt is recorded before its answer is given,
// so failed ones are listed too.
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
        // With working left empty neither "first" nor "second" matches, so every browser fails.
        return browser == working;
    }

    bool defaultWorks = false;
    std::string working;
    std::vector<std::string> attempts;
};

// Stands in for the message box service and keeps what it is asked to show, so that a test can
// require that there was nothing.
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

// Telling the user is the caller's, in the game's language: openUrl itself shows nothing.
TEST(OpenUrl, TriesTheDefaultHandlerThenEachBrowserInOrderAndSaysWhetherOneStarted)
{
    // Each list ends at the first success: with "first" working, "second" is not tried. Only when
    // the default handler and both browsers fail is the result false.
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
        // Launcher and boxes are made anew for each case, so the attempts of one case do not run
        // into the next.
        ScriptedLauncher launcher;
        launcher.defaultWorks = c.defaultWorks;
        launcher.working = c.working;
        CountingMessageBoxes boxes;
        ScopedService<UrlLauncher> installedLauncher{launcher};
        ScopedService<MessageBoxHost> installedBoxes{boxes};

        EXPECT_EQ(openUrl("u"), c.opened);
        EXPECT_EQ(launcher.attempts, c.attempts);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

namespace
{
// A default handler whose answer comes only after the caller has asked a few times.
class SlowLauncher : public ScriptedLauncher
{
public:
    // The launch keeps its count in the launcher, not in itself, so the test can read it after the
    // launch is gone. It refers to its owner, which must therefore outlive it.
    class Launch : public PendingLaunch
    {
    public:
        Launch(SlowLauncher& owner) : owner(owner) {}
        Verdict verdict() override
        {
            // With answerAfter at 3 the first two questions raise asked to 1 and 2 and get
            // pending; the third gets the verdict. Later questions would still be counted, which
            // is how a test can tell that none were put.
            if (++owner.asked < owner.answerAfter)
                return Verdict::pending;
            return owner.defaultWorks ? Verdict::opened : Verdict::failed;
        }
        SlowLauncher& owner;
    };
    // Records the attempt in the same form as openWithDefaultHandler, but leaves the outcome open
    // until the returned launch is asked.
    std::unique_ptr<PendingLaunch> startDefaultHandler(const std::string& url) override
    {
        attempts.push_back("default " + url);
        return std::make_unique<Launch>(*this);
    }
    int asked = 0;
    int answerAfter = 3;
};
}

// The caller comes back to an opening as often as it likes; nothing waits for the default
// handler, and the fallbacks are tried only once it has failed.
TEST(UrlOpening, CarriesOnUntilTheDefaultHandlerAnswers)
{
    for (bool defaultWorks : {true, false})
    {
        SlowLauncher launcher;
        launcher.defaultWorks = defaultWorks;
        launcher.working = "second";
        ScopedService<UrlLauncher> installedLauncher{launcher};

        UrlOpening opening("u");
        EXPECT_FALSE(opening.step());
        EXPECT_FALSE(opening.step());
        // After two steps the handler has been started once only, and no browser has been tried
        // while its answer is pending.
        EXPECT_EQ(launcher.attempts, std::vector<std::string>{"default u"});
        // The third step gets the verdict. If that is a failure, the same step also runs through
        // the browsers up to "second", so the opening ends here in both cases.
        EXPECT_TRUE(opening.step());
        EXPECT_TRUE(opening.opened());
        EXPECT_TRUE(opening.step()) << "an opening that is over stays over";
        // The fourth step has put no further question to the launch.
        EXPECT_EQ(launcher.asked, 3);
        const std::vector<std::string> expected = defaultWorks
                                                      ? std::vector<std::string>{"default u"}
                                                      : std::vector<std::string>{"default u", "first u", "second u"};
        EXPECT_EQ(launcher.attempts, expected);
    }
}
}
