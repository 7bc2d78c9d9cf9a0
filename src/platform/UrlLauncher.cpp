/*
 * Gives launchers whose handler answers at once a pending launch that is already decided: the
 * waiting call runs first, and its result becomes a fixed verdict.
 */
#include "platform/UrlLauncher.h"

namespace
{
class AnsweredLaunch : public UrlLauncher::PendingLaunch
{
public:
    explicit AnsweredLaunch(bool opened) : answer(opened ? UrlLauncher::Verdict::opened : UrlLauncher::Verdict::failed)
    {
    }
    UrlLauncher::Verdict verdict() override { return answer; }

private:
    UrlLauncher::Verdict answer;
};
}

std::unique_ptr<UrlLauncher::PendingLaunch> UrlLauncher::startDefaultHandler(const std::string& url)
{
    return std::make_unique<AnsweredLaunch>(openWithDefaultHandler(url));
}
