#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "DesktopSession.h"

namespace
{
using namespace std::chrono_literals;

constexpr int frameWidth = 420;
constexpr int frameHeight = 263;
const std::vector<std::uint32_t> introCycle{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};

// Where the bartender stands, left of the taps at the right-hand ends of the counters; the
// customers are far off at the other ends for the first seconds of a level.
Picture bartenderOf(const Picture& frame)
{
    return frame.width == frameWidth ? frame.crop(290, 0, 90, 240) : Picture{};
}

// The score and lives bar at the bottom of the play scene.
Picture barOf(const Picture& frame)
{
    return frame.width == frameWidth ? frame.crop(0, 240, frameWidth, 23) : Picture{};
}

Picture frameOf(const Picture& client)
{
    return client.width >= frameWidth && client.height >= frameHeight ? client.crop(0, 0, frameWidth, frameHeight)
                                                                      : Picture{};
}

// Screenshots until the part of the frame is one of the pictures, up to the time given.
template <class Part>
bool showsWithin(DesktopSession& desktop, Part part, const std::vector<Picture>& wanted,
                 std::chrono::milliseconds limit = patience)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do
    {
        const Picture shown = part(frameOf(desktop.clientArea()));
        if (std::find(wanted.begin(), wanted.end(), shown) != wanted.end())
            return true;
        pause(30ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// The virtual controller of the test build of the program, through its named pipe.
class VirtualPad
{
public:
    explicit VirtualPad(std::filesystem::path pipe) : path(std::move(pipe)) { mkfifo(path.c_str(), 0600); }
    ~VirtualPad()
    {
        if (end >= 0)
            close(end);
    }

    // The program opens its end as it starts; until then there is nobody to write to.
    bool connect(std::chrono::milliseconds limit = patience)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (end < 0 && std::chrono::steady_clock::now() < deadline)
        {
            end = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (end < 0)
                pause(20ms);
        }
        return end >= 0;
    }

    void send(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(write(end, text.data(), text.size()), static_cast<ssize_t>(text.size())) << line;
    }

    const std::filesystem::path path;

private:
    int end = -1;
};
}

// A controller plugged in while the program runs: its start button starts the game, its d-pad
// and its stick move the bartender (a drifting stick does not), its south button fills a glass
// while held, and pulling the controller out lets go of it, so the glass is served.
TEST(DesktopGamepad, AControllerPluggedInWhilePlayingStartsMovesServesAndLetsGoWhenPulledOut)
{
    const std::vector<Picture> intro = headlessFrames(introCycle);
    const std::vector<Picture> played =
        headlessFrames({50, 70, 90}, "20 tap space\n40 tap down\n60 tap down\n80 down space\n");
    ASSERT_FALSE(intro.front().pixels.empty());
    ASSERT_FALSE(played.back().pixels.empty());
    const Picture bar = barOf(played[0]);
    const Picture atCounter1 = bartenderOf(played[0]);
    const Picture atCounter2 = bartenderOf(played[1]);
    const Picture fillingAtCounter2 = bartenderOf(played[2]);
    ASSERT_NE(atCounter1, atCounter2);
    ASSERT_NE(atCounter2, fillingAtCounter2);

    DesktopSession desktop;
    ASSERT_TRUE(desktop.ready()) << "no virtual X server";
    VirtualPad pad(desktop.home() / "pad");
    ASSERT_TRUE(
        desktop.startProgram({"SANDOLIN_VIRTUAL_PAD=" + pad.path.string()}, patience, SANDOLIN_VIRTUAL_PAD_PROGRAM));
    ASSERT_TRUE(pad.connect());
    pad.send("attach");
    EXPECT_TRUE(showsWithin(
        desktop, [](const Picture& frame) { return frame; }, intro));

    pad.send("press start");
    ASSERT_TRUE(showsWithin(desktop, barOf, {bar})) << "the game started";
    pad.send("release start");

    pad.send("press dpdown");
    EXPECT_TRUE(showsWithin(desktop, bartenderOf, {atCounter1})) << "one counter down with the d-pad";
    pad.send("release dpdown");
    pad.send("axis lefty 32767");
    EXPECT_TRUE(showsWithin(desktop, bartenderOf, {atCounter2})) << "one more with the stick";
    pad.send("axis lefty 0");
    pad.send("press dpup");
    EXPECT_TRUE(showsWithin(desktop, bartenderOf, {atCounter1})) << "one up with the d-pad";
    pad.send("release dpup");
    // A stick drifting upwards short of half way sends nothing: had it moved him up, he would not
    // come to the counter below.
    pad.send("axis lefty -14000");
    pad.send("press dpdown");
    EXPECT_TRUE(showsWithin(desktop, bartenderOf, {atCounter2})) << "the drift sent nothing";
    pad.send("release dpdown");
    pad.send("axis lefty 0");

    pad.send("press a");
    EXPECT_TRUE(showsWithin(desktop, bartenderOf, {fillingAtCounter2})) << "filling while the south button is held";
    pad.send("detach");
    EXPECT_TRUE(showsWithin(desktop, bartenderOf, {atCounter2})) << "served when the controller was pulled out";
    EXPECT_TRUE(desktop.program().running());
}
