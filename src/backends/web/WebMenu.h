#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/MenuHost.h"
#include "platform/MenuItemData.h"
#include "platform/MenuCheckMarks.h"

// The page's HTML menu bar, or one of its popups, built from the program's menu data. Texts are
// kept as the program set them and shown translated to UTF-8; the marks of check and radio items
// show the shared check-mark state: a click only carries out the item's command.
class WebMenu : public MenuHost
{
public:
    // The menu bar with every popup of the data; the page builds its elements.
    explicit WebMenu(const std::vector<MenuItemData>& items);

    bool isMenu() const override { return true; }
    int itemCount() const override { return static_cast<int>(items.size()); }
    std::string itemText(int position) const override;
    void setItemText(int position, const std::string& text) override;
    MenuHost* popup(int position) override;
    bool isChecked(std::uint16_t command) const override { return marks->isChecked(command); }
    void setChecked(std::uint16_t command, bool checked) override;
    void redrawBar() override {}

private:
    struct Shared
    {
        explicit Shared(const std::vector<MenuItemData>& items) : marks(items) {}
        MenuCheckMarks marks;
        std::vector<std::uint16_t> markedCommands;
    };
    struct Item
    {
        std::string text;
        std::unique_ptr<WebMenu> popup;
    };

    WebMenu(const std::vector<MenuItemData>& items, std::shared_ptr<Shared> shared, std::string path);
    bool valid(int position) const { return position >= 0 && position < itemCount(); }
    std::string pathOf(int position) const;
    void showMarks() const;

    std::shared_ptr<Shared> shared;
    MenuCheckMarks* marks;
    // "" for the bar, the bar item's position for its popup.
    std::string path;
    std::vector<Item> items;
};
