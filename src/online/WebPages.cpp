/*
 * Builds the addresses of two web pages and hands them to openUrl. Both begin with what pageStart
 * makes, the computer identifier and the game number, and then add the user's texts, each passed
 * through escapeQueryValue. openCanonical takes the finished address, and its result is what the
 * caller gets.
 */
#include "online/WebPages.h"

#include "online/GamePages.h"
#include "online/HttpClient.h"
#include "online/MachineIdentity.h"
#include "online/OnlineConfig.h"
#include "online/QueryValue.h"
#include "platform/OpenUrl.h"

namespace
{
std::string pageStart(const char* page, std::int32_t gameId)
{
    return "http://" + OnlineConfig::current().makerWebHost + page + "?computerid=" + computerIdText() +
           "&gameid=" + std::to_string(gameId);
}

bool openCanonical(const std::string& address)
{
    InternetResult scratch;
    HttpClient http;
    // The connection merely decides whether the address is canonicalised first; without it the
    // page is opened from the address as built, and the details in scratch are dropped.
    if (http.connect(scratch))
        return openUrl(http.canonicalizeUrl(address));
    return openUrl(address);
}

std::string sendGamePageAddress(std::int32_t gameId, const std::string& sender, const std::string& recipient)
{
    return pageStart(sendGamePagePath, gameId) + "&from=" + escapeQueryValue(sender) +
           "&to=" + escapeQueryValue(recipient);
}

std::string accountPageAddress(std::int32_t gameId, const std::string& userName, const std::string& password)
{
    return pageStart(accountPagePath, gameId) + "&loginname=" + escapeQueryValue(userName) +
           "&loginpassword=" + escapeQueryValue(password) + "&showable=1";
}
}

bool openSendGamePage(std::int32_t gameId, const std::string& sender, const std::string& recipient)
{
    // Comes before the address is built, because pageStart puts computerIdText() into it.
    ensureComputerId();
    return openCanonical(sendGamePageAddress(gameId, sender, recipient));
}

bool openAccountPage(std::int32_t gameId, const std::string& userName, const std::string& password)
{
    ensureComputerId();
    return openCanonical(accountPageAddress(gameId, userName, password));
}
