#pragma once

#include <string>

// Opens a web address in the user's browser: the default handler first, then each fallback
// browser by name; when none starts, one message box says so. Returns true when a browser
// started. Uses the installed UrlLauncher and MessageBoxHost.
bool openUrl(const std::string& url);
