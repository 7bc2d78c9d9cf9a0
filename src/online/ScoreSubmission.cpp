/*
 * Carries one score registration through: connect, measure the machine and the program, build the
 * form, post it and read the reply. The record is both input and output, and the HTTP client
 * receives it too. Measuring waits until the connection stands, so an unreachable server costs
 * none of that work.
 */
#include "online/ScoreSubmission.h"

#include <string>

#include "online/GamePages.h"
#include "online/HttpClient.h"
#include "online/MachineIdentity.h"
#include "online/OnlineConfig.h"
#include "online/ProgramFileCheck.h"
#include "online/ScoreForm.h"
#include "online/ScoreReply.h"
#include "online/SpeedCount.h"
#include "online/SystemDescription.h"
#include "platform/Service.h"
#include "platform/SystemInfo.h"

void clearRecord(RegistrationRecord& record)
{
    ensureComputerId();
    record = RegistrationRecord{};
}

namespace
{
ScoreMeasurements measure(const std::atomic<bool>* abandoned)
{
    SystemInfo& system = Service<SystemInfo>::get();
    ScoreMeasurements measured;
    measured.speedCount = measureSpeedCount(system, abandoned);
    measured.systemDescription = systemDescription();
    const ProgramFileCheck program = ProgramFileCheck::of(system.programFilePath());
    measured.programIntegrity = program.integrity;
    measured.programLength = program.length;
    measured.computerIdText = computerIdText();
    return measured;
}
}

std::int32_t submitScore(RegistrationRecord& record, const std::atomic<bool>* abandoned)
{
    ensureComputerId();
    // The record outlives a registration, so the marks of an earlier attempt go before this one
    // starts.
    record.problem = ExchangeProblem::none;
    record.refusalStatus = 0;
    HttpClient http(abandoned);
    if (!http.connect(record))
    {
        return -1;
    }
    if (record.tampered)
    {
        // This must happen before the form is built, which reads submittedScore. Unsigned
        // arithmetic keeps the lowest 32-bit value from overflowing. The score stays negated in
        // the record, so it has to be set anew before another attempt.
        record.submittedScore = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(record.submittedScore));
    }
    const std::string body = buildScoreForm(record, measure(abandoned), OnlineConfig::current().scrambleKey);
    std::string reply;
    bool answered = false;
    if (http.postForm(scoreFormPath, body, record, reply))
    {
        ScoreReply parsed;
        if (ScoreReply::parse(reply, parsed))
        {
            record.resultCode = parsed.resultCode;
            record.versionNotice = parsed.versionNotice;
            record.resultText = parsed.text;
            answered = true;
        }
        else
        {
            record.resultCode = HttpClient::notAnAnswerCode;
            record.resultText = "The server's reply is not an answer";
            record.problem = ExchangeProblem::noAnswer;
        }
    }
    // A code of 0 counts only when this call read it from a reply. Any other code from the server
    // gives -2, just as a failed post does.
    return answered && record.resultCode == 0 ? 0 : -2;
}
