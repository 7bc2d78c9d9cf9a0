/*
 * Carries out one parsed operator command against the database and prints its outcome. Listing
 * accounts and hiding a registration are handled first, since they name no account; the other
 * commands share one account lookup and then branch by kind. Results go to out with exit code 0,
 * while an unknown registration or account, or a repeated erasure, is reported on err with exit
 * code 1. The print helpers only format what Moderation returns.
 */
#include "ModerationCommands.h"

#include <ctime>

#include "Moderation.h"
#include "PlayerData.h"
#include "ScoreStore.h"

namespace
{
// "2026-12-19 06:00:47 UTC"
std::string utcTime(std::int64_t ms)
{
    // Whole seconds only: 1500 ms becomes second 1 and prints as 1970-01-01 00:00:01 UTC.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    // gmtime_r fills the caller's struct instead of a shared static one, and gives UTC whatever
    // the server's time zone.
    gmtime_r(&seconds, &parts);
    // A date with a four-digit year takes 23 characters and the closing null, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

// One account per line, parted by tabs; the banned mark comes last because it is left out when not
// set, so the fields before it keep their places.
void printListing(std::ostream& out, const UserListing& user)
{
    out << user.id << '\t' << user.email << '\t' << user.displayName << "\tbest " << user.bestScore << "\tverified "
        << user.verifiedScore << '\t' << user.registrations << " registrations" << (user.banned ? "\tbanned" : "")
        << '\n';
}

void printReport(std::ostream& out, const UserReport& report)
{
    const UserListing& user = report.user;
    out << "account " << user.id << ": " << user.displayName << " <" << user.email << ">, since "
        << utcTime(report.createdAt) << (user.banned ? ", banned" : "") << "\nbest ranked " << user.bestScore
        << ", best verified " << user.verifiedScore << ", " << user.registrations << " registrations\n";
    // The number is that of the rows fetched, which the command's count limits, so it can be lower
    // than the total printed above.
    out << "registrations (newest " << report.registrations.size() << "):\n";
    for (const AccountRegistration& registration : report.registrations)
        out << "  " << registration.id << '\t' << utcTime(registration.receivedAt) << '\t' << registration.score << '\t'
            << (registration.ranked ? "ranked" : "unranked") << '\t' << registration.verification
            << (registration.hidden ? "\thidden" : "") << "\tcomputer " << registration.computerId << '\n';
    out << "devices known:\n";
    for (const KnownDevice& device : report.devices)
        out << "  " << device.device << "\tlast " << utcTime(device.seenAt) << '\n';
    out << "limits:\n";
    for (const AttemptCount& limit : report.limits)
        out << "  " << limit.key << '\t' << limit.used << " used in the window from " << utcTime(limit.windowStart)
            << '\n';
    out << "audit:\n";
    // Entries about the whole account carry registration 0 and show the action alone, as "ban";
    // others add the number, as "hide score 42".
    for (const AuditEntry& entry : report.audit)
        out << "  " << utcTime(entry.at) << '\t' << entry.action
            << (entry.registration > 0 ? " " + std::to_string(entry.registration) : std::string()) << '\t'
            << entry.reason << '\n';
}
}

int runModerationCommand(const Command& command, ScoreDatabase& database, std::ostream& out, std::ostream& err)
{
    Moderation moderation(database);
    if (command.kind == Command::Kind::ListUsers)
    {
        for (const UserListing& user : moderation.listUsers(command.after, command.count))
            printListing(out, user);
        return 0;
    }
    if (command.kind == Command::Kind::HideScore)
    {
        // Times are passed in milliseconds, the unit utcTime divides by when the audit is printed.
        const Moderation::Change change = moderation.hideScore(command.registration, command.reason, wallClockMs());
        if (change == Moderation::Change::notFound)
        {
            err << "sandolin-scores: there is no registration " << command.registration << "\n";
            return 1;
        }
        // Hiding a hidden registration counts as success: the wording differs, but the exit code
        // stays 0.
        out << (change == Moderation::Change::done ? "hid registration " : "registration was hidden already: ")
            << command.registration << "\n";
        return 0;
    }
    const std::optional<std::int64_t> user = moderation.findUser(command.user);
    if (!user)
    {
        err << "sandolin-scores: no account has the e-mail address or display name " << command.user << "\n";
        return 1;
    }
    if (command.kind == Command::Kind::ShowUser)
    {
        if (const std::optional<UserReport> report = moderation.report(*user, command.count))
            printReport(out, *report);
        return 0;
    }
    if (command.kind == Command::Kind::EraseUser)
    {
        // A false result is reported as an earlier erasure, with exit code 1, unlike a repeated
        // hide or ban.
        if (!PlayerData::erase(database, *user, command.reason, wallClockMs()))
        {
            err << "sandolin-scores: " << command.user << " was erased already\n";
            return 1;
        }
        out << "erased " << command.user << "\n";
        return 0;
    }
    // Whatever kind reaches this point is a ban or, failing that, an unban, so a new kind of
    // command needs its own branch above or it would lift a ban.
    const bool ban = command.kind == Command::Kind::BanUser;
    const Moderation::Change change = moderation.setBanned(*user, ban, command.reason, wallClockMs());
    out << (change == Moderation::Change::done ? (ban ? "banned " : "unbanned ")
                                               : (ban ? "was banned already: " : "was not banned: "))
        << command.user << "\n";
    return 0;
}
