// The game's registration form and its reply.
#include "ScoreServer.h"

#include "AttemptRules.h"
#include "ReplyCode.h"
#include "Replies.h"
#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "TextChecks.h"
#include "online/GameNumber.h"

HttpResponse ScoreServer::registration(const HttpRequest& request)
{
    std::string problem;
    const std::optional<SubmittedScore> form = ScoreFormReader::read(request.body, config.scrambleKey, problem);
    if (!form)
        return Replies::text(400, "bad registration form: " + problem + "\n");
    if (form->gameId != gameNumber)
        return Replies::text(400, "bad registration form: not this game's number\n");
    // Only codes the game acts on: a login refused by the limits is answered as a wrong password
    // (the game opens the password page, which says until when logins are paused), and a score
    // no real game makes is kept unranked and accepted, as a tampered one is.
    int code = ReplyCode::accepted;
    if (!config.knownBuilds.contains(form->programIntegrity, form->programLength))
        code = ReplyCode::unknownBuild;
    else
    {
        const LoginCheck login = checkLogin(request, form->userName, form->password, form->computerId);
        if (login.result == Login::UnknownAccount)
            code = ReplyCode::unknownUser;
        else if (login.result != Login::Accepted)
            code = ReplyCode::wrongPassword;
        else
        {
            // An account past its hourly ceiling is answered as a refused login too: the
            // password page the game opens says when registrations go on.
            const Recorded recorded = store.recordRegistration(
                login.account.id, *form, judgeScore(*form) == ScoreVerdict::Genuine, wallClockMs(),
                AttemptRules::registration(asciiLowerCase(form->userName)), login.attempts, login.devices);
            if (recorded == Recorded::competitionBest)
                code = ReplyCode::competitionBest;
            else if (recorded == Recorded::limited)
                code = ReplyCode::wrongPassword;
        }
    }
    metrics.countRegistration(code);
    std::string reply = std::to_string(code);
    if (config.currentVersion > 1)
        reply += "\n" + std::to_string(config.currentVersion);
    return Replies::text(200, reply);
}
