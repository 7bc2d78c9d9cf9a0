/*
 * Builds http addresses by joining a host, a fixed page path and a query. Only the user name is
 * escaped, so hosts and button names must already be fit for a URL.
 */
#include "ui/WebAddresses.h"

#include "online/GameNumber.h"
#include "online/GamePages.h"
#include "online/QueryValue.h"

std::string redirectPageAddress(const std::string& redirectHost, const std::string& button)
{
    return "http://" + redirectHost + redirectPagePath + "?gameid=" + std::to_string(gameNumber) + "&button=" + button;
}

std::string versionPageAddress(const std::string& makerWebHost, int version)
{
    // Here gameid carries the version argument, not gameNumber.
    return "http://" + makerWebHost + versionPagePath + "?gameid=" + std::to_string(version);
}

std::string downloadPageAddress(const std::string& makerWebHost)
{
    return "http://" + makerWebHost + downloadPagePath;
}

std::string passwordPageAddress(const std::string& makerWebHost, const std::string& userName)
{
    return "http://" + makerWebHost + passwordPagePath + "?mail=" + escapeQueryValue(userName);
}
