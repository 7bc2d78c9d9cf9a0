#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RoundSchedule.h"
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
    std::int64_t bestScore = 0;                    // under the ranking asked for
    std::int64_t rank = 0;                         // 0 while the player has no ranked score
    std::int64_t rankedPlayers = 0;                // how many players the ranking holds
    std::vector<StoredRegistration> registrations; // newest first
    // The registration whose replay proves bestScore, 0 when none does.
    std::int64_t verifiedRegistration = 0;
    // The ranking's round as its page address names it: "all" when the competition has rounds.
    std::string rankingRound;
};

// Which of each player's scores ranks him: his best, or his best proven by its replay.
enum class Ranking
{
    best,
    verified,
};

// What became of a registration.
enum class Recorded
{
    stored,
    competitionBest, // stored, and the best of the competition so far
    limited,         // not stored: the account has sent as many as its ceiling allows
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
    LookAlikeName, // could be mistaken for a name taken
};

// What the score server keeps, in the same tables on SQLite and PostgreSQL. Every operation runs
// on a leased connection; a database that cannot do the work throws SqlUnavailable.
class ScoreStore
{
public:
    // Registrations count in the round of the schedule they arrive in, as well as for all time.
    explicit ScoreStore(ScoreDatabase& database, RoundSchedule rounds = {})
        : database(database), schedule(std::move(rounds))
    {
    }

    // Whether the database stores a write now (committed as a registration would be).
    bool writes();

    // The account of a display name, without regard to case.
    std::optional<std::int64_t> findDisplayName(const std::string& name);
    // The e-mail address is compared in lower case.
    std::optional<Account> findAccount(const std::string& email);
    // Whether the address or the display name (without regard to case) is taken already, or the
    // name looks like one taken.
    SignUpClash signUpClash(const std::string& email, const std::string& displayName);
    // Throws SqlConflict when the address or the display name is taken (signUpClash tells which).
    std::int64_t createAccount(const std::string& email, const std::string& displayName,
                               const std::string& passwordHash, std::int64_t now);
    // Also ends the account's sessions and every reset link it has.
    void setPasswordHash(std::int64_t userId, const std::string& passwordHash);

    // Takes an attempt under the account's ceiling and, when granted, stores the registration
    // and, when it is ranked, raises the player's best and the competition's best where it is
    // higher, in one transaction that is committed before this returns. In it, whatever the
    // ceiling says, the attempts named are given back and the devices named become the
    // account's known ones (the login succeeded).
    Recorded recordRegistration(std::int64_t userId, const SubmittedScore& form, bool ranked, std::int64_t now,
                                const std::vector<AttemptRule>& ceiling = {},
                                const std::vector<AttemptRule>& returned = {},
                                const std::vector<std::string>& knownDevices = {});

    // The first of the devices (e.g. "computer ID", "address KEY") from which the account's
    // owner has logged in, or empty when none is known.
    std::string knownDevice(std::int64_t userId, const std::vector<std::string>& devices);
    // Makes the devices known for the account, e.g. after a password reset.
    void addKnownDevices(std::int64_t userId, const std::vector<std::string>& devices);

    // Takes one attempt under every rule at once, or (when one of them has no attempt left)
    // none. Shared by every instance on the database.
    AttemptGrant takeAttempt(const std::vector<AttemptRule>& rules, std::int64_t now);
    // Gives back the attempt taken under each rule (e.g. a login that succeeded).
    void returnAttempt(const std::vector<AttemptRule>& rules);
    // When the first rule that has no attempt left opens again; 0 when every rule has some.
    std::int64_t pausedUntil(const std::vector<AttemptRule>& rules, std::int64_t now);

    // The players in the ranking's order from place offset + 1 on, at most count of them. One
    // index read as long as offset + count, however many registrations there are.
    // With a round's key, that round's ranking.
    std::vector<RankedPlayer> ranking(Ranking ranking, std::int64_t offset, std::int64_t count,
                                      const std::string& round = {});
    // The round a moment falls in under the schedule, if any.
    std::optional<Round> roundAt(std::int64_t ms) const { return schedule.at(ms); }
    // A round registrations have arrived in, by its key.
    std::optional<Round> storedRound(const std::string& key);
    // The rounds registrations arrived in that began before `before`, the latest first.
    std::vector<Round> roundsBefore(std::int64_t before, std::int64_t count);
    // Whether a registration of the round still waits for its verdict with a score that could
    // take one of its first `places` in the proven ranking.
    bool roundUndecided(const std::string& round, std::int64_t places);
    // The best scores; with verifiedOnly, each player's best proven score instead.
    std::vector<RankedPlayer> top(std::int64_t count, bool verifiedOnly = false);
    // A number that changes whenever a ranking or a proof link in it changes.
    std::int64_t rankingVersion();
    // Marks a pending registration with its verdict, inside the caller's transaction (the one
    // that ends the registration's verification in the queue); a verified score raises the
    // player's best proven one (see keepVerifiedBest).
    void markVerification(SqlConnection& sql, std::int64_t registration, Verification verification);
    // "none", "pending", "verified", "rejected", "failed" or "unverifiable"; empty for no such
    // registration.
    std::string verificationOf(std::int64_t registration);
    // The account with its place under the ranking and its newest registrations.
    std::optional<AccountSummary> summary(std::int64_t userId, std::int64_t registrationCount,
                                          Ranking ranking = Ranking::best);

    // Opens a session, gives back the attempts named and makes the devices named known, in one
    // transaction.
    void createSession(const std::string& tokenHash, std::int64_t userId, std::int64_t expiresAt,
                       const std::vector<AttemptRule>& returned = {},
                       const std::vector<std::string>& knownDevices = {});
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

    // Everything held about a player as JSON, and his account's erasure (see PlayerData).
    std::string playerData(std::int64_t user);
    bool erasePlayer(std::int64_t user, const std::string& reason, std::int64_t now);

private:
    ScoreDatabase& database;
    RoundSchedule schedule;
    std::atomic<unsigned> attemptsTaken{0};
};

// Inside the caller's transaction: a verified registration raises its player's best proven score
// (the highest, the earliest of equals) and the ranking's version. For whoever lands a verdict
// in a transaction of its own.
void keepVerifiedBest(SqlConnection& sql, std::int64_t registration);

// Inside the caller's transaction, which holds the player's row (e.g. by having changed it): his
// best and best proven scores found again among his ranked registrations that are not hidden
// (none while he is banned), the rankings' counts and the competition's best with them. For
// whoever takes a score out of the rankings or puts one back.
// Likewise his bests of each round named.
void keepBestsAgain(SqlConnection& sql, std::int64_t user, const std::vector<std::string>& rounds);

// Milliseconds since 1970 on the wall clock.
std::int64_t wallClockMs();
