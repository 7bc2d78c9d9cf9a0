#pragma once

#include <map>
#include <memory>

#include <windows.h>

#include "platform/MenuHost.h"

// A real Win32 menu: the window's menu bar (loaded with the window class from menu resource 128)
// or one of its popups. Texts are shown through the wide functions.
class Win32Menu : public MenuHost
{
public:
    Win32Menu(HMENU menu, HWND window) : handle(menu), owner(window) {}

    bool isMenu() const override;
    int itemCount() const override;
    std::string itemText(int position) const override;
    void setItemText(int position, const std::string& text) override;
    MenuHost* popup(int position) override;
    bool isChecked(std::uint16_t command) const override;
    void setChecked(std::uint16_t command, bool checked) override;
    void redrawBar() override;

private:
    HMENU handle;
    HWND owner;
    std::map<HMENU, std::unique_ptr<Win32Menu>> popups;
};
