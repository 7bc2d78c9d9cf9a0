/*
 * Builds a tree of menus from nested menu data and answers questions about it by position or by
 * command. Texts and enabled flags belong to each menu, while check marks live in one object
 * shared by the whole tree.
 */
#include "backends/headless/HeadlessMenu.h"

// The marks are made once here, from the data of the whole tree; popups go through the other
// constructor and receive the same object.
HeadlessMenu::HeadlessMenu(const std::vector<MenuItemData>& data)
    : HeadlessMenu(data, std::make_shared<MenuCheckMarks>(data))
{
}

HeadlessMenu::HeadlessMenu(const std::vector<MenuItemData>& data, std::shared_ptr<MenuCheckMarks> sharedMarks)
    : marks(std::move(sharedMarks))
{
    for (const MenuItemData& entry : data)
    {
        Item item{entry.caption, entry.enabled, nullptr};
        // An entry without popup data keeps a null pointer, which popup returns as it does for a
        // bad position.
        if (!entry.popup.empty())
            item.popup = std::make_unique<HeadlessMenu>(entry.popup, marks);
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
    return marks->isChecked(command);
}

void HeadlessMenu::setChecked(std::uint16_t command, bool checked)
{
    marks->setChecked(command, checked);
}

std::vector<std::string> HeadlessMenu::textsInWalkOrder() const
{
    std::vector<std::string> texts;
    // A bar of A with popup items x and y, followed by B, gives A, x, y, B.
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
