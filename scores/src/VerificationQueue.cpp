/*
 * Keeps the queue of replays awaiting verification in the database, beside their bytes and the
 * state of their registrations. attach stores a replay and queues it, claim lends the first free
 * entry to a worker for a limited time, and finish accepts a verdict only while the entry still
 * carries that worker's name, then deletes replays no longer needed. Changes are made inside a
 * SqlTransaction, so a return or throw before its commit undoes them.
 */
#include "VerificationQueue.h"

#include "online/HexText.h"

namespace
{
std::int64_t number(const std::string& text)
{
    // Empty text, which is how SqliteConnection returns NULL, counts as 0; other text that does
    // not start with a number makes stoll throw.
    return text.empty() ? 0 : std::stoll(text);
}

// The bytes that hexadecimal text spells; nothing when it is not hexadecimal.
std::optional<std::string> bytesOfHex(const std::string& hex)
{
    // An odd length is refused first, which keeps hex[i + 1] in range. "4142" gives the two bytes
    // "AB", and empty text gives empty bytes rather than nothing.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int byte = hexByteValue(hex[i], hex[i + 1]);
        if (byte < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}
}

std::optional<std::int64_t> VerificationQueue::attach(std::int64_t userId, const std::string& computerId,
                                                      std::int64_t score, const std::string& replay, std::int64_t now)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<std::int64_t> {
        SqlTransaction transaction(sql);
        // Takes the newest matching registration that is not verified yet, so a verified one keeps
        // its proof. A rejected one matches and gets another try.
        const auto rows = sql.run("SELECT id FROM registrations WHERE user_id = $1 AND computer_id = $2 AND "
                                  "score = $3 AND verification <> 'verified' ORDER BY id DESC LIMIT 1",
                                  {userId, computerId, score});
        if (rows.empty())
            return std::nullopt;
        const std::int64_t registration = number(rows[0][0]);
        // A replacement starts afresh: a worker still playing the replay before finds its
        // verification gone and lands nothing.
        sql.run("DELETE FROM verification_queue WHERE registration_id = $1", {registration});
        sql.run("DELETE FROM replays WHERE registration_id = $1", {registration});
        sql.run("INSERT INTO replays (registration_id, user_id, bytes, stored_at) VALUES ($1, $2, $3, $4)",
                {registration, userId, SqlBlob{replay}, now});
        sql.run("INSERT INTO verification_queue (registration_id, queued_at) VALUES ($1, $2)", {registration, now});
        // Clearing the text column matters as well: moveTextReplays would otherwise put the old
        // text's bytes in place of the replay just stored.
        sql.run("UPDATE registrations SET verification = 'pending', replay = NULL WHERE id = $1", {registration});
        transaction.commit();
        return registration;
    });
}

std::optional<ClaimedReplay> VerificationQueue::claim(const std::string& worker, std::int64_t now, std::int64_t leaseMs)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<ClaimedReplay> {
        // A lease that has run out makes the entry free again, so a worker that died does not hold
        // it for good. Claimed at 1000 with a leaseMs of 500, it can be taken again from 1500 on.
        // The times passed as now must therefore be in milliseconds.
        const std::string firstFree = "SELECT registration_id FROM verification_queue WHERE lease_until <= $1 "
                                      "ORDER BY queued_at, registration_id LIMIT 1";
        // Idle workers look every second: a read tells them there is nothing to take without a
        // write transaction, which would line every other writer of the process up behind them.
        if (sql.run(firstFree, {now}).empty())
            return std::nullopt;
        SqlTransaction transaction(sql);
        // Asked again inside the transaction, since another worker may have taken the entry after
        // the first look.
        const auto free = sql.run(firstFree + sql.skipLockedRows(), {now});
        if (free.empty())
            return std::nullopt;
        ClaimedReplay claimed;
        claimed.registration = number(free[0][0]);
        sql.run("UPDATE verification_queue SET lease_until = $1, worker = $2 WHERE registration_id = $3",
                {now + leaseMs, worker, claimed.registration});
        // The LEFT JOIN still yields the registration when its replay is gone; the bytes are then
        // empty. Without a registration, the claim carries only its number.
        const auto rows = sql.run("SELECT r.score, r.score_play_ms, r.program_integrity, r.program_length, p.bytes "
                                  "FROM registrations r "
                                  "LEFT JOIN replays p ON p.registration_id = r.id WHERE r.id = $1",
                                  {claimed.registration});
        transaction.commit();
        if (!rows.empty())
        {
            claimed.score = number(rows[0][0]);
            claimed.playMs = number(rows[0][1]);
            // Read through 64 bits, so a value above the signed 32-bit range, such as 4000000000,
            // keeps its bits in the cast.
            claimed.programIntegrity = static_cast<std::uint32_t>(number(rows[0][2]));
            claimed.programLength = static_cast<std::uint32_t>(number(rows[0][3]));
            claimed.bytes = rows[0][4];
        }
        return claimed;
    });
}

bool VerificationQueue::finish(const std::string& worker, std::int64_t registration, Verification verdict)
{
    return withConnection(database, [&](SqlConnection& sql) {
        SqlTransaction transaction(sql);
        // The delete is check and removal in one step. It returns no row when attach has replaced
        // the entry or another worker has claimed it after the lease ran out, and the late verdict
        // is dropped. A worker whose lease ran out but whose entry nobody took still succeeds.
        // Workers need different names for this to hold.
        if (sql.run("DELETE FROM verification_queue WHERE registration_id = $1 AND worker = $2 RETURNING "
                    "registration_id",
                    {registration, worker})
                .empty())
            return false;
        store.markVerification(sql, registration, verdict);
        // With a verdict that is neither rejected nor verified, the replay stays stored although
        // its queue entry is gone.
        if (verdict == Verification::rejected)
            sql.run("DELETE FROM replays WHERE registration_id = $1", {registration});
        else if (verdict == Verification::verified)
        {
            // Only the proof of the player's best verified score is kept: the earliest of the
            // highest. A hidden one's stays, as what the operator judged.
            const auto owner = sql.run("SELECT user_id, score FROM registrations WHERE id = $1", {registration});
            const std::int64_t user = number(owner.at(0).at(0));
            const auto best = sql.run("SELECT id FROM registrations WHERE user_id = $1 AND verification = 'verified' "
                                      "AND hidden = 0 ORDER BY score DESC, id LIMIT 1",
                                      {user});
            // With visible verified scores of 900 (id 4), 1200 (id 7) and 1200 (id 9), id 7 is
            // kept and the replays of 4 and 9 go. The list is empty when this registration is
            // hidden and the player has no visible verified one; the delete below then matches
            // nothing.
            const std::int64_t kept = best.empty() ? registration : number(best[0][0]);
            sql.run("DELETE FROM replays WHERE user_id = $1 AND registration_id <> $2 AND registration_id IN "
                    "(SELECT id FROM registrations WHERE user_id = $1 AND verification = 'verified' AND hidden = 0)",
                    {user, kept});
        }
        transaction.commit();
        return true;
    });
}

VerificationQueue::Depth VerificationQueue::depth()
{
    return withConnection(database, [&](SqlConnection& sql) {
        // An aggregate returns one row even for an empty queue, where MIN is NULL and becomes 0.
        // Entries that a worker holds at the moment are counted too.
        const auto rows = sql.run("SELECT COUNT(*), COALESCE(MIN(queued_at), 0) FROM verification_queue");
        return Depth{number(rows.at(0).at(0)), number(rows.at(0).at(1))};
    });
}

std::optional<std::string> VerificationQueue::verifiedReplay(std::int64_t registration)
{
    return withConnection(database, [&](SqlConnection& sql) -> std::optional<std::string> {
        // Nothing found does not mean unverified: finish deletes the replays of a player's lesser
        // verified scores.
        const auto rows = sql.run("SELECT p.bytes FROM replays p JOIN registrations r ON r.id = p.registration_id "
                                  "WHERE p.registration_id = $1 AND r.verification = 'verified'",
                                  {registration});
        if (rows.empty())
            return std::nullopt;
        return rows[0][0];
    });
}

void VerificationQueue::moveTextReplays()
{
    // Each batch has its own transaction, so other writers get a turn in between and an
    // interrupted run keeps the batches it finished. With 45 rows the batches are 20, 20 and 5,
    // and the short one ends the loop.
    constexpr std::int64_t batch = 20;
    while (true)
    {
        const bool more = withConnection(database, [&](SqlConnection& sql) {
            SqlTransaction transaction(sql);
            const auto rows = sql.run("SELECT id, user_id, verification, replay, received_at FROM registrations "
                                      "WHERE replay IS NOT NULL LIMIT $1",
                                      {batch});
            for (const SqlRow& row : rows)
            {
                const std::int64_t registration = number(row[0]);
                const std::optional<std::string> bytes = bytesOfHex(row[3]);
                if (bytes && row[2] != "rejected")
                {
                    sql.run("DELETE FROM replays WHERE registration_id = $1", {registration});
                    sql.run("INSERT INTO replays (registration_id, user_id, bytes, stored_at) VALUES ($1, $2, $3, $4)",
                            {registration, number(row[1]), SqlBlob{*bytes}, number(row[4])});
                }
                // Cleared also for rejected replays and text that is not hexadecimal, whose
                // contents are dropped. A row left as it was would be selected again, and a full
                // batch of such rows would never let the loop end.
                sql.run("UPDATE registrations SET replay = NULL WHERE id = $1", {registration});
            }
            transaction.commit();
            return static_cast<std::int64_t>(rows.size()) == batch;
        });
        if (!more)
            return;
    }
}
