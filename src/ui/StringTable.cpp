#include "ui/StringTable.h"

#include "platform/MenuHost.h"
#include "platform/MessageBoxHost.h"
#include "platform/Service.h"
#include "platform/TextEncoding.h"
#include "ui/BarButton.h"
#include "ui/ButtonBar.h"

namespace
{
constexpr std::string_view keyMarker = "|key|";
constexpr std::string_view textMarker = "|str|";
constexpr std::string_view blankCaption = " ";

const std::string& missing()
{
    static const std::string text = StringTable::missingText;
    return text;
}

std::string menuCaption(const MenuHost& menu, int position)
{
    std::string caption = menu.itemText(position);
    if (caption.size() > StringTable::maxMenuCaptionLength)
        caption.resize(StringTable::maxMenuCaptionLength);
    return caption;
}

// Calls visit(menu, position) for every item in walk order: each item of the bar, then the items
// of its popup.
template <class Visit>
void walkMenu(MenuHost& bar, Visit visit)
{
    for (int position = 0; position < bar.itemCount(); ++position)
    {
        visit(bar, position, true);
        if (MenuHost* popup = bar.popup(position))
        {
            for (int inner = 0; inner < popup->itemCount(); ++inner)
                visit(*popup, inner, false);
        }
    }
}
}

StringTable::~StringTable()
{
    // The window is gone by now: nothing may be written back to its menu or buttons.
    shuttingDown = true;
    clearEntries();
}

void StringTable::attachWindow(MenuHost* windowMenu)
{
    if (windowMenu == nullptr || !windowMenu->isMenu())
        return;
    clearEntries();
    menu = windowMenu;
}

void StringTable::attachButtons(ButtonBar* bar)
{
    // Captions saved from another bar are never written back: that bar may be gone already.
    if (bar != buttons)
    {
        savedButtons.clear();
        translatedButtons.clear();
        buttonsTranslated = false;
    }
    buttons = bar;
}

void StringTable::load(std::string_view tableText)
{
    clearEntries();
    parse(tableText);
    translateMenu();
    translateButtons();
    if (Service<MessageBoxHost>::installed())
        Service<MessageBoxHost>::get().useWords({lookup("[ok]"), lookup("[cancel]"), lookup("[yes]"), lookup("[no]")});
    if (hasMenu())
        menu->redrawBar();
}

void StringTable::parse(std::string_view tableText)
{
    // An entry without a text marker ends the table: nothing after it can be paired reliably.
    std::size_t entry = tableText.find(keyMarker);
    while (entry != std::string_view::npos)
    {
        const std::size_t keyStart = entry + keyMarker.size();
        const std::size_t textMarkerAt = tableText.find(textMarker, keyStart);
        if (textMarkerAt == std::string_view::npos)
            return;
        const std::size_t textStart = textMarkerAt + textMarker.size();
        const std::size_t nextEntry = tableText.find(keyMarker, textStart);
        const std::size_t textEnd = nextEntry == std::string_view::npos ? tableText.size() : nextEntry;
        // The tables are written in Windows-1252; the program's texts are UTF-8.
        entryKeys.emplace_back(
            windows1252ToUtf8(tableText.substr(keyStart, std::min(textMarkerAt - keyStart, maxKeyLength))));
        entryTexts.emplace_back(
            windows1252ToUtf8(tableText.substr(textStart, std::min(textEnd - textStart, maxTextLength))));
        entry = nextEntry;
    }
}

const std::string& StringTable::lookup(std::string_view key) const
{
    for (std::size_t index = 0; index < entryKeys.size(); ++index)
    {
        if (entryKeys[index] == key)
            return entryTexts[index];
    }
    return missing();
}

void StringTable::clearEntries()
{
    restoreMenu();
    restoreButtons();
    entryKeys.clear();
    entryTexts.clear();
    savedMenu.clear();
    savedButtons.clear();
    translatedButtons.clear();
}

bool StringTable::hasMenu() const
{
    return menu != nullptr && menu->isMenu();
}

void StringTable::translateMenu()
{
    if (!hasMenu())
        return;
    restoreMenu();
    walkMenu(*menu, [this](MenuHost& owner, int position, bool onBar) {
        std::string caption = menuCaption(owner, position);
        // The blank spacer of the menu bar keeps its blank instead of a missing translation.
        const std::string text = onBar && caption == blankCaption ? caption : lookup(caption);
        savedMenu.push_back(std::move(caption));
        owner.setItemText(position, text);
    });
}

void StringTable::restoreMenu()
{
    // While shutting down the menu may already be destroyed, so it is not even asked.
    if (!shuttingDown && hasMenu() && !savedMenu.empty())
    {
        std::size_t next = 0;
        walkMenu(*menu, [this, &next](MenuHost& owner, int position, bool) {
            if (next < savedMenu.size())
                owner.setItemText(position, savedMenu[next++]);
        });
    }
    savedMenu.clear();
}

void StringTable::translateButtons()
{
    if (buttons == nullptr)
        return;
    restoreButtons();
    for (BarButton* button : buttons->buttons())
    {
        if (button->caption().empty())
            continue;
        savedButtons.push_back(button->caption());
        translatedButtons.push_back(button);
        button->setCaption(lookup(button->caption()));
    }
    buttonsTranslated = true;
}

void StringTable::restoreButtons()
{
    if (!buttonsTranslated || buttons == nullptr)
        return;
    // The buttons are remembered rather than recognised by their captions: a translation may be
    // empty, and an empty caption is what marks a button that was left alone.
    if (!shuttingDown)
    {
        for (std::size_t index = 0; index < translatedButtons.size(); ++index)
            translatedButtons[index]->setCaption(savedButtons[index]);
    }
    savedButtons.clear();
    translatedButtons.clear();
    buttonsTranslated = false;
}
