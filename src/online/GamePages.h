#pragma once

// The paths of the pages the game posts to and opens in the browser, on the score server and the
// maker's web hosts. The score server serves its routes under the same paths.
inline constexpr const char* scoreFormPath = "/r0005.asp";
inline constexpr const char* redirectPagePath = "/redirect.asp";
inline constexpr const char* versionPagePath = "/version.asp";
inline constexpr const char* downloadPagePath = "/dll/";
inline constexpr const char* passwordPagePath = "/getpass.asp";
inline constexpr const char* sendGamePagePath = "/sendgamefromgame.asp";
inline constexpr const char* accountPagePath = "/user/default.asp";
