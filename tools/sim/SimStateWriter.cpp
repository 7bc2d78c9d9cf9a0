#include "SimStateWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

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
class JsonLine
{
public:
    void key(const char* name)
    {
        separate();
        text += '"';
        text += name;
        text += "\":";
        needsComma = false;
    }
    void open(char bracket)
    {
        separate();
        text += bracket;
        needsComma = false;
    }
    void close(char bracket)
    {
        text += bracket;
        needsComma = true;
    }
    void number(std::int64_t value)
    {
        separate();
        text += std::to_string(value);
        needsComma = true;
    }
    void number(float value)
    {
        separate();
        if (!std::isfinite(value))
            text += "null";
        else
        {
            char buffer[32];
            auto [end, failure] = std::to_chars(buffer, buffer + sizeof buffer, value);
            text.append(buffer, failure == std::errc() ? end : buffer);
        }
        needsComma = true;
    }
    void boolean(bool value) { literal(value ? "true" : "false"); }
    // value is UTF-8; quotes, backslashes and control characters are escaped.
    void string(std::string_view value)
    {
        separate();
        text += '"';
        for (char c : value)
        {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\')
            {
                text += '\\';
                text += c;
            }
            else if (c == '\n')
                text += "\\n";
            else if (c == '\r')
                text += "\\r";
            else if (c == '\t')
                text += "\\t";
            else if (byte < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                text += escaped;
            }
            else
                text += c;
        }
        text += '"';
        needsComma = true;
    }
    void literal(const char* value)
    {
        separate();
        text += value;
        needsComma = true;
    }
    std::string text;

private:
    void separate()
    {
        if (needsComma)
            text += ',';
    }
    bool needsComma = false;
};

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

void writeFrame(JsonLine& json, const FrameObject& object)
{
    json.key("frame");
    std::int64_t index = frameIndexOf(object);
    if (index < 0)
        json.literal("null");
    else
        json.number(index);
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

void writeBartender(JsonLine& json, const Bartender* bartender)
{
    json.key("bartender");
    if (bartender == nullptr)
    {
        json.literal("null");
        return;
    }
    json.open('{');
    json.key("bar");
    json.number(std::int64_t{bartender->bar});
    writeFrame(json, *bartender);
    json.key("x");
    json.number(bartender->x);
    json.key("y");
    json.number(bartender->y);
    json.key("filling");
    json.boolean(bartender->filling);
    json.close('}');
}

void writeCustomer(JsonLine& json, const Customer& customer)
{
    json.open('{');
    json.key("bar");
    json.number(std::int64_t{customer.bar});
    json.key("x");
    json.number(customer.x);
    json.key("y");
    json.number(customer.y);
    json.key("kind");
    json.number(std::int64_t{customer.kind()});
    writeFrame(json, customer);
    json.key("drinking");
    json.boolean(customer.heldGlass != nullptr);
    json.close('}');
}

void writeGlass(JsonLine& json, const Glass& glass)
{
    json.open('{');
    json.key("bar");
    json.number(std::int64_t{glass.bar});
    json.key("x");
    json.number(glass.x);
    json.key("y");
    json.number(glass.y);
    json.key("empty");
    json.boolean(glass.empty);
    json.key("held");
    json.boolean(glass.held);
    json.key("falling");
    json.boolean(glass.falling);
    json.key("broken");
    json.boolean(glass.broken);
    json.close('}');
}

// The roster holds both kinds; each list keeps the roster's order.
void writeRoster(JsonLine& json, ObjectList& levelRoster)
{
    std::vector<const Customer*> customers;
    std::vector<const Glass*> glasses;
    for (GameObject* object = levelRoster.first(); object; object = levelRoster.nextObject())
    {
        if (auto* customer = dynamic_cast<const Customer*>(object))
            customers.push_back(customer);
        else if (auto* glass = dynamic_cast<const Glass*>(object))
            glasses.push_back(glass);
    }
    json.key("customers");
    json.open('[');
    for (const Customer* customer : customers)
        writeCustomer(json, *customer);
    json.close(']');
    json.key("glasses");
    json.open('[');
    for (const Glass* glass : glasses)
        writeGlass(json, *glass);
    json.close(']');
}

template <class Item, class Write>
void writeList(JsonLine& json, const char* name, const std::vector<Item>& items, Write write)
{
    json.key(name);
    json.open('[');
    for (const Item& item : items)
        write(item);
    json.close(']');
}

void writeTexts(JsonLine& json, const char* name, const std::vector<std::string>& texts)
{
    writeList(json, name, texts, [&](const std::string& text) { json.string(text); });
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

void writeSurroundings(JsonLine& json, const GuardedCounter& bestScore, const SimTickReport& report)
{
    json.key("bestScore");
    json.number(std::int64_t{bestScore.get()});
    writeList(json, "commands", report.commands, [&](std::uint16_t command) { json.number(std::int64_t{command}); });
    writeList(json, "dialogs", report.dialogs, [&](int id) { json.number(std::int64_t{id}); });
    writeTexts(json, "messageboxes", report.messageBoxes);
    writeList(json, "urls", report.urls, [&](const std::string& url) { json.string(withoutPassword(url)); });
    if (!report.captions)
        return;
    json.key("captions");
    json.open('{');
    writeTexts(json, "menu", report.captions->menu);
    writeTexts(json, "buttons", report.captions->buttons);
    json.close('}');
}
}

std::string SimStateWriter::line(Program& program, const SimTickReport& report)
{
    Game& game = program.game();
    GameWideValues& values = game.values();
    JsonLine json;
    json.open('{');
    json.key("tick");
    json.number(std::int64_t{report.tick});
    json.key("scene");
    const char* scene = sceneName(game);
    if (scene)
        json.string(scene);
    else
        json.literal("null");
    json.key("frozen");
    if (game.currentScene())
        json.boolean(game.currentScene()->frozen);
    else
        json.literal("null");
    json.key("score");
    json.number(std::int64_t{values.score ? values.score->get() : 0});
    json.key("lives");
    json.number(std::int64_t{game.lives().get()});
    json.key("level");
    json.number(std::int64_t{game.level().get()});
    writeBartender(json, values.bartender);
    writeRoster(json, values.levelRoster);
    json.key("effects");
    json.open('[');
    for (int id : report.effects)
        json.number(std::int64_t{id});
    json.close(']');
    json.key("music");
    json.string(MusicPlayer::stateName(game.music().state()));
    writeSurroundings(json, program.commands().bestScore, report);
    json.close('}');
    return json.text;
}

void SimStateWriter::write(std::ostream& output, Program& program, const SimTickReport& report)
{
    output << line(program, report) << '\n';
}
