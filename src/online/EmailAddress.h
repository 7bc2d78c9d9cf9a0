#pragma once

#include <string>
#include <string_view>

// The address without the spaces and tabs typed around it.
std::string trimmedAddress(std::string_view typed);

// Whether a typed text can be an e-mail address: one "@" between a name and a domain of at least
// two dot-separated labels, nothing that no address holds (spaces, control characters, brackets,
// quotes). A server's page mails only to such an address; anything else is the player's slip.
bool isPlausibleEmailAddress(std::string_view address);
