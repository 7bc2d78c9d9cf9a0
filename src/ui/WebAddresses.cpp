#include "ui/WebAddresses.h"

#include "online/GameNumber.h"
#include "online/QueryValue.h"

std::string redirectPageAddress(const std::string& redirectHost, const std::string& button)
{
    return "http://" + redirectHost + "/redirect.asp?gameid=" + std::to_string(gameNumber) + "&button=" + button;
}

std::string versionPageAddress(const std::string& makerWebHost, int version)
{
    return "http://" + makerWebHost + "/version.asp?gameid=" + std::to_string(version);
}

std::string downloadPageAddress(const std::string& makerWebHost)
{
    return "http://" + makerWebHost + "/dll/";
}

std::string passwordPageAddress(const std::string& makerWebHost, const std::string& userName)
{
    return "http://" + makerWebHost + "/getpass.asp?mail=" + escapeQueryValue(userName);
}
