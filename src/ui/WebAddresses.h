#pragma once

#include <string>

// The web pages the program opens besides the send-game and account pages.

// "/redirect.asp?gameid=33&button=" (33 is this game's number) and which button: "client",
// "brimlo", "competition", "new_user".
std::string redirectPageAddress(const std::string& redirectHost, const std::string& button);
// The page that announces a newer version.
std::string versionPageAddress(const std::string& makerWebHost, int version);
// Where the internet library can be downloaded when it is missing.
std::string downloadPageAddress(const std::string& makerWebHost);
// The page that mails a forgotten password to userName.
std::string passwordPageAddress(const std::string& makerWebHost, const std::string& userName);
