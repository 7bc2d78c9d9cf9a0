/*
 * Builds the rules for each kind of attempt as a key text, a count and a time span; nothing is
 * counted here. The words that start a key keep the kinds apart, so one address has separate
 * counts for logins, sign-ups, resets and invitations.
 */
#include "AttemptRules.h"

namespace
{
// In milliseconds, so 15 * minute is 900000.
constexpr std::int64_t minute = 60 * 1000;
}

std::vector<AttemptRule> AttemptRules::login(const std::string& account, const std::string& address)
{
    return {{"login pair " + account + " " + address, 5, 15 * minute},
            {"login account " + account, 10, 20 * minute},
            {"login address " + address, 30, 15 * minute}};
}

std::vector<AttemptRule> AttemptRules::knownDeviceLogin(const std::string& account, const std::string& device)
{
    return {{"login known " + account + " " + device, 5, 15 * minute}};
}

std::vector<AttemptRule> AttemptRules::unknownAccountLogin(const std::string& address)
{
    // The same key text, count and span as the address rule in login, so failures on existing and
    // made-up accounts add up for one address.
    return {{"login address " + address, 30, 15 * minute}};
}

std::vector<AttemptRule> AttemptRules::registration(const std::string& account)
{
    return {{"registration account " + account, 60, 60 * minute}};
}

std::vector<AttemptRule> AttemptRules::signUp(const std::string& address)
{
    return {{"sign-up address " + address, 10, 60 * minute}};
}

std::vector<AttemptRule> AttemptRules::passwordReset(const std::string& account, const std::string& address)
{
    return {{"reset account " + account, 3, 60 * minute}, {"reset address " + address, 10, 60 * minute}};
}

std::vector<AttemptRule> AttemptRules::invitation(const std::string& address, const std::string& computerId,
                                                  const std::string& recipient)
{
    return {{"invite address " + address, 10, 60 * minute},
            {"invite computer " + computerId, 10, 60 * minute},
            {"invite recipient " + recipient, 3, 24 * 60 * minute}};
}

std::string AttemptRules::computerDevice(const std::string& computerId)
{
    // The prefix keeps a computer's ID from matching a name that addressDevice gives.
    return "computer " + computerId;
}

std::string AttemptRules::addressDevice(const std::string& address)
{
    return "address " + address;
}
