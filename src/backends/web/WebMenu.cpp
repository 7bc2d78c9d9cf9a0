/*
 * Keeps a tree of menu items that mirrors the page's menu bar and passes changes of text and marks
 * on to the page. The bar builds the tree, lists the commands that can carry a mark and sends the
 * page one JSON description of everything. Bar and popups share one check-mark state, so a change
 * made through any of them shows everywhere. Items are addressed by path for texts and by command
 * for marks.
 */
#include "backends/web/WebMenu.h"

#include <utility>

#include "backends/web/WebJson.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebText.h"
#include "ui/MainMenu.h"

namespace
{
const char* markName(MenuMark mark)
{
    switch (mark)
    {
    case MenuMark::check:
        return "check";
    case MenuMark::radio:
        return "radio";
    case MenuMark::none:
        break;
    }
    return "none";
}

// Calls itself for each popup; an item without one gets an empty array, which ends the recursion.
std::string describe(const std::vector<MenuItemData>& items)
{
    std::string json = "[";
    for (const MenuItemData& item : items)
    {
        // A length above 1 means that something already follows the opening bracket.
        if (json.size() > 1)
            json += ",";
        json += "{\"text\":" + jsonString(shownText(item.caption)) + ",\"command\":" + std::to_string(item.command) +
                ",\"mark\":\"" + markName(item.mark) + "\",\"checked\":" + (item.checked ? "true" : "false") +
                ",\"enabled\":" + (item.enabled ? "true" : "false") + ",\"popup\":" + describe(item.popup) + "}";
    }
    return json + "]";
}

void collectMarked(const std::vector<MenuItemData>& items, std::vector<std::uint16_t>& commands)
{
    for (const MenuItemData& item : items)
    {
        // Command 0 is left out, so an item without a command of its own is never sent a mark.
        if (item.mark != MenuMark::none && item.command != 0)
            commands.push_back(item.command);
        collectMarked(item.popup, commands);
    }
}
}

// The delegated constructor builds the whole tree first, with an empty path for the bar. Only this
// public constructor talks to the page, so the popups, made by the private one, do not create
// menus of their own.
WebMenu::WebMenu(const std::vector<MenuItemData>& data) : WebMenu(data, std::make_shared<Shared>(data), "")
{
    collectMarked(data, shared->markedCommands);
    webPage::createMenu(describe(data));
}

WebMenu::WebMenu(const std::vector<MenuItemData>& data, std::shared_ptr<Shared> sharedState, std::string menuPath)
    : shared(std::move(sharedState)), marks(&shared->marks), path(std::move(menuPath))
{
    for (std::size_t position = 0; position < data.size(); ++position)
    {
        Item item{data[position].caption, nullptr};
        // An item without a popup keeps a null pointer, which is what popup() then returns. The
        // constructor used here is private, so std::make_unique could not call it.
        if (!data[position].popup.empty())
            item.popup.reset(new WebMenu(data[position].popup, shared, pathOf(static_cast<int>(position))));
        items.push_back(std::move(item));
    }
}

std::string WebMenu::pathOf(int position) const
{
    // The third item of the bar has path "2", and the first item of its popup "2.0".
    return path.empty() ? std::to_string(position) : path + "." + std::to_string(position);
}

std::string WebMenu::itemText(int position) const
{
    return valid(position) ? items[position].text : std::string();
}

void WebMenu::setItemText(int position, const std::string& text)
{
    if (!valid(position))
        return;
    // The program's own form is kept for itemText; only the page gets the converted text.
    items[position].text = text;
    webPage::setMenuText(pathOf(position), shownText(text));
}

MenuHost* WebMenu::popup(int position)
{
    return valid(position) ? items[position].popup.get() : nullptr;
}

// Checking a radio item clears the others of its group: every mark is shown again.
void WebMenu::setChecked(std::uint16_t command, bool checked)
{
    marks->setChecked(command, checked);
    showMarks();
}

// The language item checked is the game's language, which the page takes for its own.
void WebMenu::showMarks() const
{
    // All marks are sent, not just the changed one, because the shared state may have cleared
    // others.
    for (std::uint16_t command : shared->markedCommands)
        webPage::setMenuMark(command, marks->isChecked(command));
    const std::pair<std::uint16_t, const char*> languages[] = {
        {menuCommand::english, "en"}, {menuCommand::french, "fr"}, {menuCommand::german, "de"}};
    for (const auto& [command, code] : languages)
    {
        // With no language item checked, the page's language stays as it was.
        if (marks->isChecked(command))
            webPage::setLanguage(code);
    }
}
