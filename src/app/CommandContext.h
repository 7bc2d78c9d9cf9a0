#pragma once

#include "ui/DialogContext.h"

class MenuHost;
class PageOpenings;

// What the menu and panel commands work with besides the dialogs' context; the main loop fills it.
struct CommandContext
{
    DialogContext dialogs;
    // The window's menu, for the check marks; null when the window has none.
    MenuHost* menu;
    // Owner of the dialogs and message boxes (the platform's window token).
    const void* window;
    bool& musicOn;
    bool& soundEffectsOn;
    // The web pages being opened.
    PageOpenings& pages;
};
