#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ScoreDatabase.h"
#include "SubmittedScore.h"

struct Account
{
    std::int64_t id = 0;
    std::string email;
    std::string displayName;
    std::string passwordHash;
};

struct RankedPlayer
{
    std::int64_t rank = 0;
    std::string displayName;
    std::int64_t bestScore = 0;
};

struct StoredRegistration
{
    std::int64_t score = 0;
    bool ranked = false;
    std::int64_t receivedAt = 0; // milliseconds since 1970
};

struct AccountSummary
{
    Account account;
    std::int64_t bestScore = 0;
    std::int64_t rank = 0; // 0 while the player has no ranked score
    std::vector<StoredRegistration> registrations; // newest first
};

struct OutboxMail
{
    std::int64_t id = 0;
    std::string recipient;
    std::string subject;
    std::string body;
    std::int64_t createdAt = 0;
};

// What the score server keeps, in the same tables on SQLite and PostgreSQL. Every operation runs
// on a leased connection; a database that cannot do the work throws SqlUnavailable.
class ScoreStore
{
public:
    explicit ScoreStore(ScoreDatabase& database) : database(database) {}

    // The e-mail address is compared in lower case.
    std::optional<Account> findAccount(const std::string& email);
    // Throws SqlConflict when the address already has an account.
    std::int64_t createAccount(const std::string& email, const std::string& displayName,
                               const std::string& passwordHash, std::int64_t now);
    void setPasswordHash(std::int64_t userId, const std::string& passwordHash);

    // Stores the registration and, when it is ranked, raises the player's best and the
    // competition's best where it is higher, in one transaction that is committed before this
    // returns. True when the score is the best of the competition so far.
    bool recordRegistration(std::int64_t userId, const SubmittedScore& form, bool ranked, std::int64_t now);

    std::vector<RankedPlayer> top(std::int64_t count);
    std::optional<AccountSummary> summary(std::int64_t userId, std::int64_t registrationCount);

    void createSession(const std::string& tokenHash, std::int64_t userId, std::int64_t expiresAt);
    std::optional<std::int64_t> sessionUser(const std::string& tokenHash, std::int64_t now);
    void createPasswordReset(const std::string& tokenHash, std::int64_t userId, std::int64_t expiresAt);
    // The user of a valid reset token; the token is used up.
    std::optional<std::int64_t> takePasswordReset(const std::string& tokenHash, std::int64_t now);

    void queueMail(const std::string& recipient, const std::string& subject, const std::string& body,
                   std::int64_t now);
    void recordInvitation(const std::string& computerId, const std::string& sender, const std::string& recipient,
                          const std::string& subject, const std::string& body, std::int64_t now);
    std::vector<OutboxMail> outbox();

private:
    ScoreDatabase& database;
};

// Milliseconds since 1970 on the wall clock.
std::int64_t wallClockMs();
