// The search for the full-screen mode, with drivers that accept different fields of a mode.

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/win32/Win32DisplayModes.h"

namespace
{
// One request made to the driver: the mode and the set of its fields that the driver is told to
// use.
struct Change
{
    DisplayMode mode;
    unsigned fields;
};

// Lets EXPECT_EQ compare whole vectors, so the number and order of the requests count as well as
// their contents.
bool operator==(const Change& a, const Change& b)
{
    return a.mode.width == b.mode.width && a.mode.height == b.mode.height &&
           a.mode.bitsPerPixel == b.mode.bitsPerPixel && a.mode.frequency == b.mode.frequency && a.fields == b.fields;
}

// GoogleTest finds this by its name and argument type and prints a failed request as, for example,
// 640x480x32@60 fields and the mask.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.mode.width << "x" << change.mode.height << "x" << change.mode.bitsPerPixel << "@"
         << change.mode.frequency << " fields " << change.fields;
}

using namespace DisplayModeField;
const unsigned sizeAndDepth = bitsPerPixel | width | height;
const unsigned sizeOnly = width | height;
}

TEST(Win32DisplayModes, FindsThe640x480ModeWhateverFieldsTheDriverTakes)
{
    const DisplayMode desktop{1024, 768, 32, 75};
    const struct
    {
        const char* driver;
        std::vector<DisplayMode> offered;
        // The field sets the driver accepts.
        std::vector<unsigned> accepted;
        bool entered;
        // The requests expected, in order. The listed mode is tried first with all fields; later
        // tries carry the rate of the first offered mode, so 60 becomes 75 when the desktop comes
        // first. In the size-alone case the last request, for the depth, is refused, yet the mode
        // counts as entered.
        std::vector<Change> changes;
    } cases[] = {
        {"takes the listed mode", {desktop, {640, 480, 32, 60}}, {all}, true, {{{640, 480, 32, 60}, all}}},
        {"a default refresh rate", {desktop, {640, 480, 32, 0}}, {all}, true, {{{640, 480, 32, 0}, all}}},
        {"wants size and depth on the first mode's rate",
         {desktop, {640, 480, 32, 60}},
         {sizeAndDepth},
         true,
         {{{640, 480, 32, 60}, all}, {{640, 480, 32, 75}, sizeAndDepth}}},
        {"wants the size alone, then the depth",
         {desktop, {640, 480, 32, 60}},
         {sizeOnly},
         true,
         {{{640, 480, 32, 60}, all},
          {{640, 480, 32, 75}, sizeAndDepth},
          {{640, 480, 32, 75}, sizeOnly},
          {{640, 480, 32, 75}, bitsPerPixel}}},
        {"has 24 bits only", {desktop, {640, 480, 24, 60}}, {all}, true, {{{640, 480, 24, 60}, all}}},
        {"has no 640 x 480 mode", {desktop, {800, 600, 32, 60}}, {all}, false, {}},
        {"refuses everything",
         {{640, 480, 32, 60}},
         {},
         false,
         {{{640, 480, 32, 60}, all}, {{640, 480, 32, 60}, sizeAndDepth}, {{640, 480, 32, 60}, sizeOnly}}},
    };
    for (const auto& c : cases)
    {
        std::vector<Change> changes;
        // Plays the driver: it notes each request, refused ones included, and accepts only a field
        // set listed exactly. Accepting all fields therefore does not imply accepting size and
        // depth.
        Win32DisplayModes modes(c.offered, [&](const DisplayMode& mode, unsigned fields) {
            changes.push_back({mode, fields});
            return std::find(c.accepted.begin(), c.accepted.end(), fields) != c.accepted.end();
        });
        EXPECT_EQ(modes.enterFullScreenMode(), c.entered) << c.driver;
        EXPECT_EQ(changes, c.changes) << c.driver;
    }
}
