/*
 * Builds a tree of GTK menus in which each popup is a DesktopMenu of its own, while the check
 * marks and the command sink are shared by the whole tree. A click arrives in the menu that holds
 * the item, which restores the marks from the shared state before it passes the command on. When
 * the window's widgets go, forget must run while they still exist; texts, commands and marks stay
 * readable after it.
 */
#include "backends/linux/desktop/DesktopMenu.h"

std::string mnemonicLabelOf(const std::string& caption)
{
    std::string label;
    for (std::size_t at = 0; at < caption.size(); ++at)
    {
        const char c = caption[at];
        // GTK reads one underscore as the mnemonic sign and two as a plain one, so "R&&D &x_y"
        // becomes "R&D _x__y".
        if (c == '_')
            label += "__";
        else if (c == '&' && at + 1 < caption.size() && caption[at + 1] == '&')
        {
            label += '&';
            ++at;
        }
        else if (c == '&')
            label += '_';
        else
            label += c;
    }
    return label;
}

DesktopMenu::DesktopMenu(const std::vector<MenuItemData>& data, CommandSink sink)
    : DesktopMenu(data, std::make_shared<MenuCheckMarks>(data), std::move(sink), gtk_menu_bar_new())
{
}

DesktopMenu::DesktopMenu(const std::vector<MenuItemData>& data, std::shared_ptr<MenuCheckMarks> sharedMarks,
                         CommandSink sink, GtkWidget* menuShell)
    : marks(std::move(sharedMarks)), chosen(std::move(sink)), shell(menuShell)
{
    // Takes over the new widget's floating reference, so the shell stays valid until this menu
    // releases it, even if its container lets go first.
    g_object_ref_sink(shell);
    for (const MenuItemData& entry : data)
    {
        GtkWidget* widget = entry.mark == MenuMark::none ? gtk_menu_item_new_with_mnemonic("")
                                                         : gtk_check_menu_item_new_with_mnemonic("");
        // Only the look is a radio item's: GTK groups nothing here, so which marks exclude each
        // other is up to the shared marks.
        if (entry.mark == MenuMark::radio)
            gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(widget), TRUE);
        gtk_widget_set_sensitive(widget, entry.enabled);
        Item item{widget, {}, entry.command, entry.mark, nullptr, 0};
        if (!entry.popup.empty())
        {
            item.popup = std::make_unique<DesktopMenu>(entry.popup, marks, chosen, gtk_menu_new());
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), item.popup->widget());
        }
        else if (entry.command != 0)
        {
            // Items with a popup or with command 0 get no handler; their activateHandler stays 0,
            // which the other methods test for.
            item.activateHandler = g_signal_connect(widget, "activate", G_CALLBACK(activated), this);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
        items.push_back(std::move(item));
        // Works by position, so the item must be in the list already.
        setItemText(static_cast<int>(items.size()) - 1, entry.caption);
    }
    showMarks();
}

// The handlers carry a pointer to this menu, so they are cut before it goes. After forget the
// shell is null and nothing is released twice.
DesktopMenu::~DesktopMenu()
{
    for (Item& item : items)
    {
        if (shell != nullptr && item.activateHandler != 0)
            g_signal_handler_disconnect(item.widget, item.activateHandler);
    }
    if (shell != nullptr)
        g_object_unref(shell);
}

void DesktopMenu::forget()
{
    for (Item& item : items)
    {
        if (item.popup)
            item.popup->forget();
        if (item.activateHandler != 0)
            g_signal_handler_disconnect(item.widget, item.activateHandler);
        item.activateHandler = 0;
        item.widget = nullptr;
    }
    if (shell != nullptr)
        g_object_unref(shell);
    shell = nullptr;
}

std::string DesktopMenu::itemText(int position) const
{
    if (position < 0 || position >= itemCount())
        return {};
    return items[static_cast<std::size_t>(position)].text;
}

void DesktopMenu::setItemText(int position, const std::string& text)
{
    if (position < 0 || position >= itemCount())
        return;
    Item& item = items[static_cast<std::size_t>(position)];
    item.text = text;
    if (item.widget != nullptr)
        gtk_menu_item_set_label(GTK_MENU_ITEM(item.widget), mnemonicLabelOf(text).c_str());
}

// Null both for a position out of range and for an item that opens no popup; the menu keeps
// ownership.
MenuHost* DesktopMenu::popup(int position)
{
    if (position < 0 || position >= itemCount())
        return nullptr;
    return items[static_cast<std::size_t>(position)].popup.get();
}

void DesktopMenu::setChecked(std::uint16_t command, bool checked)
{
    marks->setChecked(command, checked);
    showMarks();
}

void DesktopMenu::redrawBar()
{
    if (shell != nullptr)
        gtk_widget_queue_draw(shell);
}

// The widget has toggled itself already; it is put back to the program's state, and the
// command then decides what the mark shows.
void DesktopMenu::activated(GtkMenuItem* widget, gpointer self)
{
    auto* menu = static_cast<DesktopMenu*>(self);
    for (const Item& item : menu->items)
    {
        if (item.widget != GTK_WIDGET(widget))
            continue;
        const std::uint16_t command = item.command;
        menu->showMarks();
        menu->chosen(command);
        // Leaves at once, so the loop touches no item after the command has run.
        return;
    }
}

void DesktopMenu::showMarks()
{
    for (Item& item : items)
    {
        if (item.popup)
            item.popup->showMarks();
        if (item.widget == nullptr || item.mark == MenuMark::none)
            continue;
        // Setting a check item to a different state emits "activate", which would carry out the
        // command as if the user had clicked it.
        if (item.activateHandler != 0)
            g_signal_handler_block(item.widget, item.activateHandler);
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item.widget), marks->isChecked(item.command));
        if (item.activateHandler != 0)
            g_signal_handler_unblock(item.widget, item.activateHandler);
    }
}
