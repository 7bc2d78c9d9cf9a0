#pragma once

// The result codes of a registration reply, as the game acts on them.
namespace ReplyCode
{
inline constexpr int accepted = 0;
inline constexpr int competitionBest = 1;
inline constexpr int unknownUser = 2;   // the game opens the new-user page
inline constexpr int wrongPassword = 3; // the game opens the password reminder
inline constexpr int unknownBuild = -1; // the game opens the download page
// The game shows nothing for any other code (its button stays on "Sending..."), so the server
// sends no other.
}
