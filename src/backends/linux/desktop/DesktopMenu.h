#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MenuHost.h"
#include "platform/MenuItemData.h"
#include "platform/MenuCheckMarks.h"

// A GTK menu bar or popup built from the program's menu data. Texts are kept as the program set
// them and shown with an "&" becoming the mnemonic. The marks of check and
// radio items show the shared check-mark state only: a click carries out the item's command, and
// the mark follows what the program then sets.
class DesktopMenu : public MenuHost
{
public:
    using CommandSink = std::function<void(std::uint16_t)>;

    // The menu bar with every popup of the data.
    DesktopMenu(const std::vector<MenuItemData>& items, CommandSink chosen);
    DesktopMenu(const std::vector<MenuItemData>& items, std::shared_ptr<MenuCheckMarks> marks, CommandSink chosen,
                GtkWidget* shell);
    ~DesktopMenu() override;
    DesktopMenu(const DesktopMenu&) = delete;
    DesktopMenu& operator=(const DesktopMenu&) = delete;

    GtkWidget* widget() const { return shell; }
    // The widgets are gone with their window.
    void forget();

    bool isMenu() const override { return shell != nullptr; }
    int itemCount() const override { return static_cast<int>(items.size()); }
    std::string itemText(int position) const override;
    void setItemText(int position, const std::string& text) override;
    MenuHost* popup(int position) override;
    bool isChecked(std::uint16_t command) const override { return marks->isChecked(command); }
    void setChecked(std::uint16_t command, bool checked) override;
    void redrawBar() override;

private:
    struct Item
    {
        GtkWidget* widget;
        std::string text;
        std::uint16_t command;
        MenuMark mark;
        std::unique_ptr<DesktopMenu> popup;
        gulong activateHandler;
    };

    static void activated(GtkMenuItem* widget, gpointer self);
    void showMarks();

    std::shared_ptr<MenuCheckMarks> marks;
    CommandSink chosen;
    GtkWidget* shell;
    std::vector<Item> items;
};

// A caption as a GTK mnemonic label: "&" marks the mnemonic, "&&" is a plain "&",
// and an underscore is shown as itself.
std::string mnemonicLabelOf(const std::string& caption);
