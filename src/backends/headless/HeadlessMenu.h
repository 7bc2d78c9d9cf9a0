#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/MenuHost.h"
#include "platform/MenuItemData.h"
#include "platform/MenuCheckMarks.h"

// A menu kept in memory, built from the program's menu data. The menu bar and its popups share
// one set of check marks.
class HeadlessMenu : public MenuHost
{
public:
    explicit HeadlessMenu(const std::vector<MenuItemData>& items);
    HeadlessMenu(const std::vector<MenuItemData>& items, std::shared_ptr<MenuCheckMarks> sharedMarks);

    bool isMenu() const override { return exists; }
    int itemCount() const override { return static_cast<int>(items.size()); }
    // Empty for a position the menu does not have.
    std::string itemText(int position) const override;
    void setItemText(int position, const std::string& text) override;
    MenuHost* popup(int position) override;
    bool isChecked(std::uint16_t command) const override;
    void setChecked(std::uint16_t command, bool checked) override;
    void redrawBar() override { ++redraws; }

    // The texts of every item in walk order: each bar item, then the items of its popup.
    std::vector<std::string> textsInWalkOrder() const;
    bool isEnabled(int position) const;
    int redrawCount() const { return redraws; }
    // The menu goes away with its window; afterwards it is no menu.
    void destroy() { exists = false; }

private:
    struct Item
    {
        std::string text;
        bool enabled;
        std::unique_ptr<HeadlessMenu> popup;
    };

    bool valid(int position) const { return position >= 0 && position < itemCount(); }

    std::shared_ptr<MenuCheckMarks> marks;
    std::vector<Item> items;
    bool exists = true;
    int redraws = 0;
};
