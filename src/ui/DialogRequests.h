#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The requests that commands and the game leave for the dialog checks after each command, and the
// texts the information dialog shows. A request is consumed by its check in the same pass.
struct DialogRequests
{
    // Show the information dialog with infoCaption and infoBody.
    bool infoPending = false;
    std::optional<std::string> infoCaption;
    std::optional<std::string> infoBody;
    // Open the registration dialog.
    bool registrationRequested = false;
    // Ask whether to register the new best score.
    bool bestScorePrompt = false;
    // Milliseconds played in the game that set the best score.
    std::uint32_t bestScorePlayTime = 0;
    // The replay file of the game that ended last, and of the game that set the best score; the
    // registration sends the latter once the server has accepted the score. Empty for none.
    std::string lastGameReplay;
    std::string bestScoreReplay;
};
