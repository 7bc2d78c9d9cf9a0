#pragma once

#include <atomic>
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
    // The registration whose replay proves this score, 0 when none does.
    std::int64_t verifiedRegistration = 0;
};

// What playing a registration's replay again showed: verified, rejected (the game does not give
// the score, or the file is no game), failed (the verification could not finish) or unverifiable
// (recorded by a game version the server has no verifier for).
enum class Verification
{
    verified,
    rejected,
    failed,
    unverifiable,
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
    std::int64_t rank = 0;                         // 0 while the player has no ranked score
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

// One limit on attempts: at most `allowed` within each window of windowMs that begins with the
// first attempt after the last window ended.
struct AttemptRule
{
    std::string key;
    std::int64_t allowed = 0;
    std::int64_t windowMs = 0;
};

// The outcome of taking one attempt under a set of rules.
struct AttemptGrant
{
    bool granted = false;
    std::int64_t pausedUntil = 0; // when refused: the end of the window that refused it
};

enum class SignUpClash
{
    None,
    Email,
    DisplayName,
};

// What the score server keeps, in the same tables on SQLite and PostgreSQL. Every operation runs
// on a leased connection; a database that cannot do the work throws SqlUnavailable.
class ScoreStore
{
public:
    explicit ScoreStore(ScoreDatabase& database) : database(database) {}

    // Whether the database answers a query now.
    bool answers();

    // The e-mail address is compared in lower case.
    std::optional<Account> findAccount(const std::string& email);
    // Whether the address or the display name (without regard to case) is taken already.
    SignUpClash signUpClash(const std::string& email, const std::string& displayName);
    // Throws SqlConflict when the address or the display name is taken (signUpClash tells which).
    std::int64_t createAccount(const std::string& email, const std::string& displayName,
                               const std::string& passwordHash, std::int64_t now);
    // Also ends the account's sessions and every reset link it has.
    void setPasswordHash(std::int64_t userId, const std::string& passwordHash);

    // Stores the registration and, when it is ranked, raises the player's best and the
    // competition's best where it is higher, in one transaction that is committed before this
    // returns; the attempts named are given back in it. True when the score is the best of the
    // competition so far.
    bool recordRegistration(std::int64_t userId, const SubmittedScore& form, bool ranked, std::int64_t now,
                            const std::vector<AttemptRule>& returned = {});

    // Takes one attempt under every rule at once, or (when one of them has no attempt left)
    // none. Shared by every instance on the database.
    AttemptGrant takeAttempt(const std::vector<AttemptRule>& rules, std::int64_t now);
    // Gives back the attempt taken under each rule (e.g. a login that succeeded).
    void returnAttempt(const std::vector<AttemptRule>& rules);
    // When the first rule that has no attempt left opens again; 0 when every rule has some.
    std::int64_t pausedUntil(const std::vector<AttemptRule>& rules, std::int64_t now);

    // The best scores; with verifiedOnly, each player's best proven score instead.
    std::vector<RankedPlayer> top(std::int64_t count, bool verifiedOnly = false);
    // Marks a pending registration with its verdict, inside the caller's transaction (the one
    // that ends the registration's verification in the queue).
    void markVerification(SqlConnection& sql, std::int64_t registration, Verification verification);
    // "none", "pending", "verified", "rejected", "failed" or "unverifiable"; empty for no such
    // registration.
    std::string verificationOf(std::int64_t registration);
    std::optional<AccountSummary> summary(std::int64_t userId, std::int64_t registrationCount);

    // Opens a session and gives back the attempts named, in one transaction.
    void createSession(const std::string& tokenHash, std::int64_t userId, std::int64_t expiresAt,
                       const std::vector<AttemptRule>& returned = {});
    std::optional<std::int64_t> sessionUser(const std::string& tokenHash, std::int64_t now);
    void endSession(const std::string& tokenHash);
    // Takes an attempt under the rules and, when granted and the address has an account, stores
    // the reset link's token hash and queues the mail that carries the link, in one transaction,
    // so that the answer takes as long whether or not the address plays. False when refused.
    bool requestPasswordReset(const std::string& email, const std::vector<AttemptRule>& rules,
                              const std::string& tokenHash, std::int64_t expiresAt, const std::string& subject,
                              const std::string& body, std::int64_t now);
    // The user of a valid reset token; the token is used up.
    std::optional<std::int64_t> takePasswordReset(const std::string& tokenHash, std::int64_t now);

    // A secret shared by every instance on the database, made on first use.
    std::string sharedSecret(const std::string& name, const std::string& fresh);

    // Takes an attempt under the rules and, when granted, records the invitation and queues its
    // mail, in one transaction. False when refused.
    bool recordInvitation(const std::vector<AttemptRule>& rules, const std::string& computerId,
                          const std::string& sender, const std::string& recipient, const std::string& subject,
                          const std::string& body, std::int64_t now);
    std::vector<OutboxMail> outbox();

private:
    ScoreDatabase& database;
    std::atomic<unsigned> attemptsTaken{0};
};

// Milliseconds since 1970 on the wall clock.
std::int64_t wallClockMs();
