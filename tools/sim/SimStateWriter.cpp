#include "SimStateWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "audio/MusicPlayer.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/Customer.h"
#include "game/Game.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "gfx/AnimationSet.h"

namespace
{
using Json = nlohmann::ordered_json;

// A position as the state has always spelt it: the float's shortest decimal form, a whole one
// without a fraction ("12", not "12.0"), null when it is no number. (A negative zero, which no
// position of the game takes, is written "0".)
Json position(float value)
{
    if (!std::isfinite(value))
        return nullptr;
    if (value == std::trunc(value) && std::fabs(value) < 1e15f)
        return static_cast<std::int64_t>(value);
    char buffer[32];
    const auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, failure == std::errc() ? end : buffer).c_str(), nullptr);
}

// The index of the frame the object shows, or -1 when it shows none.
std::int64_t frameIndexOf(const FrameObject& object)
{
    if (object.animation == nullptr || object.frame == nullptr)
        return -1;
    for (std::int32_t i = 0; i < object.animation->frameCount(); ++i)
    {
        if (object.animation->frameAt(i) == object.frame)
            return i;
    }
    return -1;
}

Json frameOf(const FrameObject& object)
{
    const std::int64_t index = frameIndexOf(object);
    return index < 0 ? Json(nullptr) : Json(index);
}

const char* sceneName(Game& game)
{
    Scene* scene = game.currentScene();
    if (scene == &game.introScene())
        return "intro";
    if (scene == &game.playScene())
        return "play";
    if (scene == &game.gameOverScene())
        return "gameover";
    return nullptr;
}

Json bartenderOf(const Bartender* bartender)
{
    if (bartender == nullptr)
        return nullptr;
    return Json{{"bar", bartender->bar},
                {"frame", frameOf(*bartender)},
                {"x", position(bartender->x)},
                {"y", position(bartender->y)},
                {"filling", bartender->filling}};
}

Json customerOf(const Customer& customer)
{
    return Json{{"bar", customer.bar},     {"x", position(customer.x)},  {"y", position(customer.y)},
                {"kind", customer.kind()}, {"frame", frameOf(customer)}, {"drinking", customer.heldGlass != nullptr}};
}

Json glassOf(const Glass& glass)
{
    return Json{{"bar", glass.bar},   {"x", position(glass.x)},   {"y", position(glass.y)}, {"empty", glass.empty},
                {"held", glass.held}, {"falling", glass.falling}, {"broken", glass.broken}};
}

// The roster holds both kinds; each list keeps the roster's order.
void addRoster(Json& state, ObjectList& levelRoster)
{
    Json customers = Json::array();
    Json glasses = Json::array();
    for (GameObject* object = levelRoster.first(); object; object = levelRoster.nextObject())
    {
        if (auto* customer = dynamic_cast<const Customer*>(object))
            customers.push_back(customerOf(*customer));
        else if (auto* glass = dynamic_cast<const Glass*>(object))
            glasses.push_back(glassOf(*glass));
    }
    state["customers"] = std::move(customers);
    state["glasses"] = std::move(glasses);
}

// The account page carries the user's password in its address; a state file is a log and must
// not hold it in the clear.
std::string withoutPassword(const std::string& url)
{
    const std::string field = "loginpassword=";
    const std::size_t start = url.find(field);
    if (start == std::string::npos)
        return url;
    const std::size_t valueStart = start + field.size();
    const std::size_t valueEnd = std::min(url.find('&', valueStart), url.size());
    return url.substr(0, valueStart) + "********" + url.substr(valueEnd);
}

void addSurroundings(Json& state, const GuardedCounter& bestScore, const SimTickReport& report)
{
    state["bestScore"] = bestScore.get();
    state["commands"] = report.commands;
    state["dialogs"] = report.dialogs;
    state["messageboxes"] = report.messageBoxes;
    Json urls = Json::array();
    for (const std::string& url : report.urls)
        urls.push_back(withoutPassword(url));
    state["urls"] = std::move(urls);
    if (report.captions)
        state["captions"] = Json{{"menu", report.captions->menu}, {"buttons", report.captions->buttons}};
}
}

std::string SimStateWriter::line(Program& program, const SimTickReport& report)
{
    Game& game = program.game();
    GameWideValues& values = game.values();
    Json state;
    state["tick"] = report.tick;
    const char* scene = sceneName(game);
    state["scene"] = scene ? Json(scene) : Json(nullptr);
    state["frozen"] = game.currentScene() ? Json(game.currentScene()->frozen) : Json(nullptr);
    state["score"] = values.score ? values.score->get() : 0;
    state["lives"] = game.lives().get();
    state["level"] = game.level().get();
    state["bartender"] = bartenderOf(values.bartender);
    addRoster(state, values.levelRoster);
    state["effects"] = report.effects;
    state["music"] = MusicPlayer::stateName(game.music().state());
    addSurroundings(state, program.commands().bestScore, report);
    // Texts that are not UTF-8 are written with U+FFFD in their place rather than not at all.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void SimStateWriter::write(std::ostream& output, Program& program, const SimTickReport& report)
{
    output << line(program, report) << '\n';
}
