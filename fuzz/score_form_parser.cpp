// The score server's readers of outside input: a registration form body, a request's query, a
// browser's Accept-Language header, a request's header lines, a forwarded client address and a
// display name. Any bytes must give a defined result within the limits.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "AccountRules.h"
#include "ClientAddress.h"
#include "HttpLimits.h"
#include "PageLanguage.h"
#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "UrlQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string problem;
    // A form that is read must keep the length limits and have a user name; one that is refused
    // must come with a reason.
    if (const std::optional<SubmittedScore> form = ScoreFormReader::read(input, OnlineConfig{}.scrambleKey, problem))
    {
        if (form->userName.empty() || form->userName.size() > ScoreFormReader::maximumUserName ||
            form->password.size() > ScoreFormReader::maximumPassword)
            std::abort();
        // The verdict is not checked; the call only has to get through whatever form was accepted.
        judgeScore(*form);
    }
    else if (problem.empty())
        std::abort();
    if (const std::optional<UrlQuery> query = UrlQuery::parse(UrlQuery::ofTarget(input)))
        if (query->text("mail").size() > UrlQuery::maximumValueLength)
            std::abort();
    chooseLanguage(input);

    HttpHeaders headers;
    // Splits at newlines and colons: "a:b\nc" adds "a" with the value "b", then "c" with an empty
    // value. Since at moves past the newline, an empty line still advances the loop.
    for (std::size_t at = 0; at < input.size();)
    {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        const std::string_view line = input.substr(at, end - at);
        const std::size_t colon = line.find(':');
        headers.add(std::string(line.substr(0, colon)),
                    colon == std::string_view::npos ? std::string() : std::string(line.substr(colon + 1)));
        at = end + 1;
    }
    // 0 means no refusal; otherwise only these HTTP status codes may come back.
    const int refusal = refusalBeforeBody("POST", "/r0005.asp", headers, HttpLimits{});
    if (refusal != 0 && refusal != 400 && refusal != 411 && refusal != 413 && refusal != 415 && refusal != 431)
        std::abort();
    // An address that is returned must already be in canonical form, so converting it again may
    // not change it. An empty result means there is none.
    const std::string forwarded = ClientAddress::forwardedClient(input);
    if (!forwarded.empty() && ClientAddress::canonical(forwarded) != forwarded)
        std::abort();
    ClientAddress::limitKey(forwarded);
    const std::string name = AccountRules::trimmedDisplayName(input);
    // The key is only asked for names that the rules accept.
    if (AccountRules::isDisplayName(name))
        AccountRules::displayNameKey(name);
    return 0;
}
