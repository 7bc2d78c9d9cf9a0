#include "backends/headless/HeadlessMenu.h"

HeadlessMenu::HeadlessMenu(const std::vector<MenuItemData>& data)
{
    for (const MenuItemData& entry : data)
    {
        Item item{entry.caption, entry.command, entry.checked, entry.enabled, nullptr};
        if (!entry.popup.empty())
            item.popup = std::make_unique<HeadlessMenu>(entry.popup);
        items.push_back(std::move(item));
    }
}

std::string HeadlessMenu::itemText(int position) const
{
    return valid(position) ? items[position].text : std::string();
}

void HeadlessMenu::setItemText(int position, const std::string& text)
{
    if (valid(position))
        items[position].text = text;
}

MenuHost* HeadlessMenu::popup(int position)
{
    return valid(position) ? items[position].popup.get() : nullptr;
}

bool HeadlessMenu::isChecked(std::uint16_t command) const
{
    for (const Item& item : items)
    {
        if (item.command == command && command != 0)
            return item.checked;
        if (item.popup && item.popup->isChecked(command))
            return true;
    }
    return false;
}

void HeadlessMenu::setChecked(std::uint16_t command, bool checked)
{
    for (Item& item : items)
    {
        if (item.command == command && command != 0)
            item.checked = checked;
        if (item.popup)
            item.popup->setChecked(command, checked);
    }
}

std::vector<std::string> HeadlessMenu::textsInWalkOrder() const
{
    std::vector<std::string> texts;
    for (const Item& item : items)
    {
        texts.push_back(item.text);
        if (item.popup)
        {
            for (const Item& inner : item.popup->items)
                texts.push_back(inner.text);
        }
    }
    return texts;
}

bool HeadlessMenu::isEnabled(int position) const
{
    return valid(position) && items[position].enabled;
}
