/*
 * Checks the play times and speed count before the counter's cells, so an impossible time
 * outweighs an altered counter.
 */
#include "ScoreJudgement.h"

#include "PlausibleScore.h"
#include "objects/GuardedCounter.h"

ScoreVerdict judgeScore(const SubmittedScore& form)
{
    if (form.speedCount <= 0 || form.scorePlayTime < 0 || form.totalPlayTime < 0 ||
        (form.score > 0 && form.scorePlayTime == 0))
        return ScoreVerdict::Implausible;
    const bool negated = form.score < 0;
    // Negated in unsigned arithmetic, because negating the lowest 32-bit value directly would
    // overflow; -500 gives 500.
    const std::int32_t played =
        negated ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(form.score)) : form.score;
    if (played > PlausibleScore::mostPointsWithin(form.scorePlayTime) && !negated)
        return ScoreVerdict::Implausible;
    if (negated || form.valueCell != played || form.checkCell != GuardedCounter::checkFor(form.valueCell))
        return ScoreVerdict::Tampered;
    return ScoreVerdict::Genuine;
}
