#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SimScript.h"
#include "SimSession.h"
#include "SimTickReport.h"
#include "app/Program.h"
#include "app/StartupSettings.h"
#include "game/Game.h"
#include "online/SettingsFileBackend.h"
#include "support/ScriptedGame.h"

// A whole run of the program through the sim's session, with every tick's report kept, and the
// settings the run left behind.
class SimRecording
{
public:
    // The script must be valid.
    SimRecording(const std::string& scriptText, SimOptions options) : session(std::move(options), parse(scriptText))
    {
        session.onTick([this](const SimTickReport& report) {
            reports.push_back(report);
            clockAtTick.push_back(session.platform().clock.milliseconds());
            if (watcher)
                watcher(report);
        });
    }

    void run() { session.run(nullptr); }

    Game& game() { return session.program().game(); }
    GuardedCounter& bestScore() { return session.program().commands().bestScore; }

    std::vector<int> dialogs() const { return gather(&SimTickReport::dialogs); }
    std::vector<std::string> messageBoxes() const { return gather(&SimTickReport::messageBoxes); }
    std::vector<std::string> urls() const { return gather(&SimTickReport::urls); }
    std::vector<std::uint16_t> commands() const { return gather(&SimTickReport::commands); }
    // The report of the first tick whose line shows the dialog as opened.
    const SimTickReport* firstWithDialog(int id) const
    {
        for (const SimTickReport& report : reports)
            for (int opened : report.dialogs)
                if (opened == id)
                    return &report;
        return nullptr;
    }

    // A value of the program's settings key as the run stored it.
    std::optional<SettingsValue> setting(const std::string& name)
    {
        return storedValue(session.settingsDirectory(), settingsKeyPath(Program::title), name);
    }
    static std::optional<SettingsValue> storedValue(const std::filesystem::path& directory, const std::string& key,
                                                    const std::string& name)
    {
        SettingsFileBackend files(directory);
        std::unique_ptr<SettingsKey> opened = files.openKey(key, "");
        return opened ? opened->read(name) : std::nullopt;
    }

    SimSession session;
    std::vector<SimTickReport> reports;
    std::vector<std::uint32_t> clockAtTick;
    std::function<void(const SimTickReport&)> watcher;

private:
    static SimScript parse(const std::string& text)
    {
        std::string error;
        return SimScriptParser::parse(text, error).value();
    }

    template <class Item>
    std::vector<Item> gather(std::vector<Item> SimTickReport::*field) const
    {
        std::vector<Item> all;
        for (const SimTickReport& report : reports)
            all.insert(all.end(), (report.*field).begin(), (report.*field).end());
        return all;
    }
};

// The scripted game's score as sandolin-sim plays it (see support/ScriptedGame.h).
inline std::int32_t scoreOfThatGame()
{
    return scoreOfScriptedGame(SANDOLIN_SIM_PROGRAM);
}
