#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ScoreDatabase.h"

// One line of the accounts' list.
struct UserListing
{
    std::int64_t id = 0;
    std::string email;
    std::string displayName;
    std::int64_t bestScore = 0;     // as ranked now: 0 while banned or without a ranked score
    std::int64_t verifiedScore = 0; // likewise among the proven ones
    bool banned = false;
    std::int64_t registrations = 0;
};

struct AccountRegistration
{
    std::int64_t id = 0;
    std::int64_t score = 0;
    std::int64_t receivedAt = 0;
    bool ranked = false; // judged a score a real game makes
    bool hidden = false;
    std::string verification;
    std::string computerId;
};

struct KnownDevice
{
    std::string device; // "computer ID" or "address KEY"
    std::int64_t seenAt = 0;
};

struct AttemptCount
{
    std::string key;
    std::int64_t used = 0;
    std::int64_t windowStart = 0;
};

struct AuditEntry
{
    std::int64_t at = 0;
    std::string action; // "hide score", "ban", "unban"
    std::int64_t registration = 0;
    std::string reason;
};

// What the operator sees of one account.
struct UserReport
{
    UserListing user;
    std::int64_t createdAt = 0;
    std::vector<AccountRegistration> registrations; // newest first
    std::vector<KnownDevice> devices;
    std::vector<AttemptCount> limits; // the account's attempts counted under its limits
    std::vector<AuditEntry> audit;    // oldest first
};

// The operator's changes to what ranks: each one written to the audit with its reason, and the
// player's kept bests found again in the same transaction, so that every ranking and page shows
// it at once.
class Moderation
{
public:
    explicit Moderation(ScoreDatabase& database) : database(database) {}

    enum class Change
    {
        done,
        unchanged, // it was so already: nothing written
        notFound,
    };

    // The account of an e-mail address (with an "@") or of a display name (without regard to case).
    std::optional<std::int64_t> findUser(const std::string& emailOrName);
    Change hideScore(std::int64_t registration, const std::string& reason, std::int64_t now);
    Change setBanned(std::int64_t user, bool banned, const std::string& reason, std::int64_t now);

    // Accounts by their number, from the first after `after`, at most count of them.
    std::vector<UserListing> listUsers(std::int64_t after, std::int64_t count);
    std::optional<UserReport> report(std::int64_t user, std::int64_t registrationCount);

private:
    ScoreDatabase& database;
};
