#include "AttemptRules.h"

namespace
{
constexpr std::int64_t minute = 60 * 1000;
}

std::vector<AttemptRule> AttemptRules::login(const std::string& account, const std::string& address)
{
    return {{"login pair " + account + " " + address, 5, 15 * minute},
            {"login account " + account, 30, 60 * minute},
            {"login address " + address, 30, 15 * minute}};
}

std::vector<AttemptRule> AttemptRules::signUp(const std::string& address)
{
    return {{"sign-up address " + address, 10, 60 * minute}};
}

std::vector<AttemptRule> AttemptRules::passwordReset(const std::string& account, const std::string& address)
{
    return {{"reset account " + account, 3, 60 * minute}, {"reset address " + address, 10, 60 * minute}};
}

std::vector<AttemptRule> AttemptRules::invitation(const std::string& address, const std::string& computerId)
{
    return {{"invite address " + address, 10, 60 * minute}, {"invite computer " + computerId, 10, 60 * minute}};
}
