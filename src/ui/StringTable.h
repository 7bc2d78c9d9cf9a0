#pragma once

#include <string>
#include <string_view>
#include <vector>

class BarButton;
class ButtonBar;
class MenuHost;

// The texts of the current language, by key ("[ok]", "[mnu_game]"). Loading a table text also
// translates the window's menu and the captions of the button bar, always starting again from the
// keys they were created with, so that switching languages never translates a translated text.
//
// A table text is a run of entries "|key|" KEY "|str|" TEXT with nothing between them.
class StringTable
{
public:
    static constexpr const char* missingText = "[translation missing]";
    static constexpr std::size_t maxKeyLength = 1023;
    static constexpr std::size_t maxTextLength = 8095;
    // Menu captions are read through a buffer of this many characters.
    static constexpr std::size_t maxMenuCaptionLength = 199;

    StringTable() = default;
    virtual ~StringTable();
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Remembers the window's menu; a menu that does not exist leaves the remembered one as it was.
    void attachWindow(MenuHost* windowMenu);
    // Null forgets the bar (before it is destroyed).
    void attachButtons(ButtonBar* bar);
    // Replaces every entry by those of tableText (written in Windows-1252; the entries are held in
    // UTF-8, as every text of the program) and translates the menu and the buttons again.
    void load(std::string_view tableText);
    // The text of key in the current language, or "[translation missing]". The reference stays
    // valid until the next load or clearEntries.
    const std::string& lookup(std::string_view key) const;
    // Puts the menu and button captions back to their keys and forgets every entry.
    void clearEntries();

    const std::vector<std::string>& keys() const { return entryKeys; }
    const std::vector<std::string>& texts() const { return entryTexts; }
    const std::vector<std::string>& savedMenuCaptions() const { return savedMenu; }

private:
    void parse(std::string_view tableText);
    void translateMenu();
    void restoreMenu();
    void translateButtons();
    void restoreButtons();
    bool hasMenu() const;

    MenuHost* menu = nullptr;
    ButtonBar* buttons = nullptr;
    std::vector<std::string> entryKeys;
    std::vector<std::string> entryTexts;
    bool buttonsTranslated = false;
    bool shuttingDown = false;
    std::vector<std::string> savedMenu;
    std::vector<std::string> savedButtons;
    std::vector<BarButton*> translatedButtons;
};
