/*
 * Posts one replay to the score server, with the account's data split between the query and a
 * request header. An empty or oversized replay is turned away before a connection is opened. The
 * exchange reports into a throwaway result, so the record is only read.
 */
#include "online/ReplayUpload.h"

#include "online/HttpClient.h"
#include "online/InternetResult.h"
#include "online/MachineIdentity.h"
#include "online/QueryValue.h"
#include "platform/ReplayStore.h"

namespace
{
std::string uploadHeaders(const RegistrationRecord& record)
{
    // Escaping also covers carriage return and line feed, so a password cannot end its header line
    // early.
    return std::string("Content-Type: application/octet-stream\r\n") + replayPasswordHeader + ": " +
           escapeQueryValue(record.password);
}
}

std::string replayUploadPath(const std::string& userName, const std::string& computerId, std::int32_t score)
{
    return std::string(replayUploadRoute) + "?user=" + escapeQueryValue(userName) +
           "&computer=" + escapeQueryValue(computerId) + "&score=" + std::to_string(score);
}

bool uploadReplay(const RegistrationRecord& record, std::int32_t registeredScore, const std::string& replay)
{
    if (replay.empty() || replay.size() > ReplayStore::maxBytes)
        return false;
    // The registration's own result stays as the dialog read it.
    InternetResult ignored;
    HttpClient http;
    if (!http.connect(ignored))
        return false;
    std::string reply;
    const bool taken = http.post(replayUploadPath(record.userName, computerIdText(), registeredScore),
                                 uploadHeaders(record), replay, ignored, reply);
    return taken;
}
