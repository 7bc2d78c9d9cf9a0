#include "ui/WebAddresses.h"

#include "online/GameNumber.h"
#include "online/HexText.h"

namespace
{
// The user's text goes into the query escaped, so that characters such as "&", "#" or "+" stay
// part of the address value instead of changing the query.
std::string queryValue(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '@';
        if (plain)
        {
            escaped += c;
            continue;
        }
        escaped += '%';
        appendHexByte(escaped, byte);
    }
    return escaped;
}
}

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
    return "http://" + makerWebHost + "/getpass.asp?mail=" + queryValue(userName);
}
