#pragma once

#include <functional>
#include <string>

class DialogWindow;
class StringTable;

// Opens a web page from an open dialog: the dialog stays alive while the browser starts, and a
// page that no browser took is said in the game's language, in a message box owned by the dialog.
// open waits for the browser's start and is true when one took the page. True when the page was
// opened and the dialog is still open.
bool openPageFrom(DialogWindow& dialog, const StringTable& strings, const std::function<bool()>& open);
bool openPageFrom(DialogWindow& dialog, const StringTable& strings, const std::string& url);

// Says, in the game's language, that a page could not be opened: over the owner window (a
// platform token), or over the dialog.
void tellPageNotOpened(const void* owner, const StringTable& strings);
void tellPageNotOpened(DialogWindow& dialog, const StringTable& strings);
