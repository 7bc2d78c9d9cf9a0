#pragma once

#include <string>
#include <vector>

#include "ScoreStore.h"

// How many attempts of each kind the server allows, and per what. Addresses are limit keys
// (ClientAddress::limitKey); accounts are e-mail addresses in lower case; devices are the names
// of known devices ("computer ID", "address KEY").
namespace AttemptRules
{
// Failed logins from a device the account's owner has not logged in from: 5 per account and
// address pair in 15 minutes; 30 per address in 15 minutes over any accounts; and the account's
// ceiling for every such device together, 10 in 20 minutes: guessing from many addresses stays
// as slow as 30 an hour, one address's guesses never reach it, and a run from many pauses new
// devices for at most 20 minutes, never the owner's known ones.
std::vector<AttemptRule> login(const std::string& account, const std::string& address);
// Failed logins from a device the owner has logged in from: its own pair limit only, 5 in
// 15 minutes, so that no stranger's guesses elsewhere reach it.
std::vector<AttemptRule> knownDeviceLogin(const std::string& account, const std::string& device);
// Logins for an account that does not exist: the address's own limit alone, so that made-up
// names add no rows of their own.
std::vector<AttemptRule> unknownAccountLogin(const std::string& address);
// Registrations: 60 per account in an hour. A game that gives a new best lasts longer than a
// minute, so no player reaches it; a script sending forms does.
std::vector<AttemptRule> registration(const std::string& account);
// Sign-ups: 10 per address in an hour.
std::vector<AttemptRule> signUp(const std::string& address);
// Reset mails: 3 per account and 10 per address in an hour.
std::vector<AttemptRule> passwordReset(const std::string& account, const std::string& address);
// Invitations: 10 per address and 10 per computer in an hour, and 3 per recipient in a day, so
// that nobody's mailbox is filled from many computers.
std::vector<AttemptRule> invitation(const std::string& address, const std::string& computerId,
                                    const std::string& recipient);
// Names of devices.
std::string computerDevice(const std::string& computerId);
std::string addressDevice(const std::string& address);
}
