#pragma once

#include <cstdint>
#include <string>

// Pages of the maker's web site that do what the program leaves to it. Both addresses carry the
// computer identifier and the game number; the user's texts go in as typed and are escaped by
// the canonicalisation when the internet library is there.

// The page that mails the game to a friend in the sender's name.
// Both wait for the browser's start and are true when a browser took the page (OpenUrl.h).
bool openSendGamePage(std::int32_t gameId, const std::string& sender, const std::string& recipient);

// The user's account page, logged in through the address after an accepted registration.
bool openAccountPage(std::int32_t gameId, const std::string& userName, const std::string& password);
