/*
 * Checks three pieces of the Linux desktop layer by calling their functions directly, without
 * opening a window: menu captions turned into GTK labels, GDK key values turned into the game's
 * key codes, and the choice of a soundfont file. The tests share no state and can run in any
 * order. Only the soundfont test writes to the disk, in a temporary folder that it removes at the
 * end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "backends/linux/desktop/DesktopMenu.h"
#include "backends/linux/desktop/LinuxKeySource.h"
#include "backends/linux/desktop/SoundFontChoice.h"
#include "platform/KeySource.h"

#include <gdk/gdkkeysyms.h>

namespace
{
TEST(DesktopMenuLabel, AnAmpersandMarksTheMnemonicAndUnderscoresStayUnderscores)
{
    // GTK marks a mnemonic with an underscore, so a real one is doubled to show as itself, while a
    // doubled ampersand becomes a single plain one. The French word is written in pieces because a
    // hex escape swallows the hex digits after it, and the "a" of "ais" is one.
    const struct
    {
        const char* caption;
        const char* label;
    } cases[] = {
        {"&Game", "_Game"},
        {"Save && quit", "Save & quit"},
        {"snake_case", "snake__case"},
        {"Fran\xC3\xA7"
         "ais",
         "Fran\xC3\xA7"
         "ais"},
        {"plain", "plain"},
        {"trailing&", "trailing_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mnemonicLabelOf(c.caption), c.label) << c.caption;
}

TEST(DesktopKeys, TheGameKeysAndTheirKeypadTwinsMapToTheirVirtualKeys)
{
    EXPECT_EQ(virtualKeyOf(GDK_KEY_Return), VirtualKey::enter);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_KP_Enter), VirtualKey::enter);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_space), VirtualKey::space);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_KP_Up), VirtualKey::up);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_Down), VirtualKey::down);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_Left), VirtualKey::left);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_KP_Right), VirtualKey::right);
    EXPECT_EQ(virtualKeyOf(GDK_KEY_F1), VirtualKey::f1);
    // 0 is the answer for a key without a mapping.
    EXPECT_EQ(virtualKeyOf(GDK_KEY_F10), 0) << "the menu's key is not the game's";
    EXPECT_EQ(virtualKeyOf(GDK_KEY_a), 0);
}

TEST(SoundFontChoice, TheSettingFirstThenFluidSynthsDefaultThenTheSystemsSoundfont)
{
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/sandolin-soundfonts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string configured = (folder / "mine.sf2").string();
    const std::string fluids = (folder / "fluid.sf2").string();
    // The head of a soundfont file: a RIFF chunk of form "sfbk".
    const std::string soundFontHead = std::string("RIFF\x04\0\0\0sfbk", 12);
    // The unnamed stream closes at the end of its statement, so the bytes are written out before
    // chooseSoundFont looks at the file.
    std::ofstream(configured, std::ios::binary) << soundFontHead;
    std::ofstream(fluids, std::ios::binary) << soundFontHead;
    const std::string missing = (folder / "missing.sf2").string();
    const std::string notOne = (folder / "notes.txt").string();
    std::ofstream(notOne) << "not a soundfont at all";

    EXPECT_EQ(chooseSoundFont(configured, fluids), configured);
    EXPECT_EQ(chooseSoundFont("", fluids), fluids);
    EXPECT_EQ(chooseSoundFont(missing, fluids), fluids) << "a named file that is not there is passed over";
    EXPECT_EQ(chooseSoundFont(folder.string(), fluids), fluids) << "a folder is no soundfont";
    EXPECT_EQ(chooseSoundFont(notOne, fluids), fluids) << "nor is a file of another kind";
    EXPECT_EQ(chooseSoundFont(configured, notOne), configured);
    // Without either, the system's General MIDI soundfont if the machine has one.
    const std::string system = chooseSoundFont(missing, "");
    // What the system offers differs between machines, so this answer is compared with the
    // previous one, and that one with the two known paths or an empty string.
    EXPECT_EQ(chooseSoundFont(notOne, notOne), system) << "past files of another kind to the system's";
    EXPECT_TRUE(system.empty() || system == "/usr/share/sounds/sf3/default-GM.sf3" ||
                system == "/usr/share/sounds/sf2/default-GM.sf2")
        << system;
    std::filesystem::remove_all(folder);
}
}
