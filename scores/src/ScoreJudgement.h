#pragma once

#include "SubmittedScore.h"

// Whether a well-formed registration can count in the competition.
enum class ScoreVerdict
{
    Genuine,     // stored and ranked
    Tampered,    // stored as it came, never ranked
    Implausible, // stored as it came, never ranked: no real game produces it
};

// A score is tampered when the game negated it (its guard saw the counter altered), when the
// counter's stored value is not the score sent, or when the counter's check copy does not belong
// to that value (the game's own guard rule). It is implausible when the machine's speed count
// is not positive, a play time is negative, points were scored without any play time, or the
// score is above the most that the game's rules allow in its play time.
ScoreVerdict judgeScore(const SubmittedScore& form);
