#include "app/StartupSettings.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "objects/GuardedCounter.h"
#include "platform/TextEncoding.h"
#include "online/GameNumber.h"
#include "online/OnlineConfig.h"
#include "online/RegistrationRecord.h"
#include "online/ScoreSubmission.h"
#include "online/SettingsStore.h"
#include "online/UnregisteredScore.h"
#include "ui/BuiltInTables.h"
#include "ui/MainMenu.h"
#include "ui/DialogRequests.h"
#include "ui/StringTable.h"

namespace
{
// The version this program is; the score server raises it to announce a newer one.
constexpr std::int32_t ownVersion = 1;
}

std::string settingsKeyPath(const std::string& title)
{
    std::string path = "SOFTWARE\\brimlo\\" + title;
    std::replace(path.begin(), path.end(), ' ', '_');
    return path;
}

bool openSettings(SettingsStore& settings, const std::string& title)
{
    return settings.open(settingsKeyPath(title));
}

void prepareRegistration(RegistrationRecord& record, GuardedCounter& bestScore, SettingsStore& settings,
                         DialogRequests& requests, std::uint32_t& storedPlayTime)
{
    clearRecord(record);
    // The registration sends the counter's guarded words exactly as they are stored.
    bestScore.relocate(&record.bestValueCell, &record.bestCheckCell);
    record.gameId = gameNumber;
    record.versionNotice = ownVersion;
    if (const char* lastLogin = settings.readString("lastLogin"))
        record.userName = windows1252ToUtf8(std::string(lastLogin).substr(0, RegistrationRecord::userNameCapacity));
    bestScore.set(0);
    requests.bestScorePlayTime = 0;
    // A best score an earlier run could not register is offered again by "Register score".
    if (std::optional<UnregisteredScore> kept = UnregisteredScore::kept(settings))
    {
        bestScore.set(kept->score);
        requests.bestScorePlayTime = kept->playTime;
        requests.bestScoreReplay = std::move(kept->replay);
    }
    storedPlayTime = settings.readNumber("time");
}

void loadStoredLanguage(StringTable& strings, MenuHost* windowMenu, ButtonBar* panel, SettingsStore& settings,
                        const OnlineConfig& online)
{
    strings.attachWindow(windowMenu);
    strings.attachButtons(panel);
    // A number that names no language (written by hand or by a later version) is ignored, as if
    // none were stored: the program starts in English rather than showing the raw keys.
    const Language language = languageFromSetting(settings.readNumber("language")).value_or(Language::english);
    strings.load(builtInTable(language, tableNamesOf(online)));
    markLanguage(windowMenu, language);
}

void savePlayTime(SettingsStore& settings, std::uint32_t runPlayTime)
{
    settings.writeNumber("time", settings.readNumber("time") + runPlayTime);
}
