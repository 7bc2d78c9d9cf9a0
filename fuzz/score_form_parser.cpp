// The score server's readers of outside input: a registration form body, a request's query and a
// browser's Accept-Language header. Any bytes must give a defined result within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PageLanguage.h"
#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "UrlQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (const std::optional<SubmittedScore> form = ScoreFormReader::read(input, OnlineConfig{}.scrambleKey, problem))
    {
        if (form->userName.empty() || form->userName.size() > ScoreFormReader::maximumUserName ||
            form->password.size() > ScoreFormReader::maximumPassword)
            std::abort();
        judgeScore(*form);
    }
    else if (problem.empty())
        std::abort();
    if (const std::optional<UrlQuery> query = UrlQuery::parse(UrlQuery::ofTarget(input)))
        if (query->text("mail").size() > UrlQuery::maximumValueLength)
            std::abort();
    chooseLanguage(input);
    return 0;
}
