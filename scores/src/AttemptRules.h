#pragma once

#include <string>
#include <vector>

#include "ScoreStore.h"

// How many attempts of each kind the server allows, and per what. Addresses are limit keys
// (ClientAddress::limitKey); accounts are e-mail addresses in lower case.
namespace AttemptRules
{
// Failed logins: 5 per account and address pair in 15 minutes, so that a stranger's guesses do
// not lock the player out of his own address; 30 per account in an hour from anywhere, so that a
// guessing run from many addresses still stops; 30 per address in 15 minutes over any accounts.
std::vector<AttemptRule> login(const std::string& account, const std::string& address);
// Sign-ups: 10 per address in an hour.
std::vector<AttemptRule> signUp(const std::string& address);
// Reset mails: 3 per account and 10 per address in an hour.
std::vector<AttemptRule> passwordReset(const std::string& account, const std::string& address);
// Invitations: 10 per address and 10 per computer in an hour.
std::vector<AttemptRule> invitation(const std::string& address, const std::string& computerId);
}
