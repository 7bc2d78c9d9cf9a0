// sandolin-long-game: plays a long game on the headless platform with a simple player that reads
// the game's state every tick, and writes its replay, so that the verification benchmark has a
// game of ten minutes and more to verify. The player catches the empty nearest to the bar's end
// and otherwise serves the customer nearest to him; when it has played the ticks asked for, it
// leaves the game for a new one (F1), which ends the recording there.
//
//   sandolin-long-game TICKS REPLAY_FILE
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "SimSession.h"
#include "app/Program.h"
#include "game/Bartender.h"
#include "game/Customer.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "platform/KeySource.h"

namespace
{
// Where the player wants to be, and whether to serve there.
struct Wish
{
    int bar = -1;
    bool serve = false;
};

Wish decide(Game& game)
{
    GameWideValues& values = game.values();
    Wish wish;
    float nearestEmpty = -1;
    float nearestCustomer = -1;
    int customerBar = -1;
    std::vector<bool> glassUnderway(barCount, false);
    for (GameObject* object = values.levelRoster.first(); object != nullptr; object = values.levelRoster.nextObject())
    {
        if (auto* glass = dynamic_cast<Glass*>(object))
        {
            if (glass->dead || glass->falling)
                continue;
            if (glass->empty && !glass->held && glass->x > nearestEmpty)
            {
                nearestEmpty = glass->x;
                wish.bar = glass->bar;
            }
            if (!glass->empty && !glass->held)
                glassUnderway[static_cast<std::size_t>(glass->bar)] = true;
        }
    }
    // An empty close to the end comes first: it is lost unless he waits for it.
    if (nearestEmpty > 200)
        return wish;
    for (GameObject* object = values.levelRoster.first(); object != nullptr; object = values.levelRoster.nextObject())
    {
        if (auto* customer = dynamic_cast<Customer*>(object))
        {
            if (customer->dead || customer->heldGlass != nullptr ||
                glassUnderway[static_cast<std::size_t>(customer->bar)])
                continue;
            if (customer->x > nearestCustomer)
            {
                nearestCustomer = customer->x;
                customerBar = customer->bar;
            }
        }
    }
    if (customerBar >= 0)
        return {customerBar, true};
    return wish;
}
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: sandolin-long-game TICKS REPLAY_FILE\n";
        return 2;
    }
    const std::uint32_t wanted = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    SimOptions options;
    options.ticks = wanted + 400;
    SimScript script;
    script.events.push_back({40, SimEvent::Verb::Tap, VirtualKey::enter});
    // Every best score asks whether to register it: never.
    script.answers.assign(50, "dialog 135 no");
    SimSession session(options, script);
    HeadlessKeySource& keys = session.platform().keys;
    std::uint32_t playedTicks = 0;
    bool filling = false;
    bool arrowDown = false;
    session.onTick([&](const SimTickReport& report) {
        Game& game = session.program().game();
        keys.release(VirtualKey::f1);
        if (game.currentScene() != &game.playScene())
            return;
        if (++playedTicks == wanted)
        {
            keys.press(VirtualKey::f1);
            return;
        }
        (void)report;
        Bartender& bartender = game.bartender();
        // A key goes down for one sample and up for the next: one step or one glass per two ticks.
        if (filling || arrowDown)
        {
            keys.release(VirtualKey::space);
            keys.release(VirtualKey::down);
            keys.release(VirtualKey::up);
            filling = arrowDown = false;
            return;
        }
        const Wish wish = decide(game);
        if (wish.bar < 0)
            return;
        if (wish.bar != bartender.bar)
        {
            const int down = (wish.bar - bartender.bar + barCount) % barCount;
            keys.press(down <= barCount / 2 ? VirtualKey::down : VirtualKey::up);
            arrowDown = true;
        }
        else if (wish.serve)
        {
            keys.press(VirtualKey::space);
            filling = true;
        }
    });
    session.run(nullptr);
    const std::string& replay = session.lastGameReplay();
    if (replay.empty())
    {
        std::cerr << "sandolin-long-game: no game ended\n";
        return 1;
    }
    std::ofstream(argv[2], std::ios::binary) << replay;
    std::cout << "played " << playedTicks << " ticks of play\n";
    return 0;
}
