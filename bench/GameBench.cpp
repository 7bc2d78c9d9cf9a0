#include <benchmark/benchmark.h>

#include <chrono>

#include "backends/headless/HeadlessPlatform.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/Game.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "game/LevelObjects.h"
#include "ui/GameWindow.h"

namespace
{
constexpr double tickBudgetSeconds = 0.040;
constexpr std::int32_t benchLevel = 20;
// Customers walk half a pixel per tick; the level is laid out again long before the first one
// reaches the bartender, so every measured tick is a tick of ordinary play.
constexpr int ticksPerLayout = 200;

// Level 20 in the play scene with a glass on its way to every customer.
void layOutLevel(Game& game)
{
    game.lives().set(3);
    game.level().set(benchLevel);
    game.startLevel();
    for (std::int32_t i = 0; i < benchLevel; ++i)
    {
        Glass* glass = addGlassToLevel(game.values(), game.playScene(), &game.scenes().bartenderAndGlass, i % barCount);
        glass->setXY(static_cast<float>(200 + 4 * i), glass->y);
    }
}
}

// One game tick and one draw of the play scene at level 20, reported as the share of the 40 ms
// tick that it takes.
static void BM_TickAndDraw_Level20(benchmark::State& state)
{
    HeadlessPlatform platform;
    GameWindow window("Sandolin");
    window.setFrameBufferSize(420, 263);
    window.create();
    Game game(window);
    game.startRequested = true;
    game.canStart = true;
    for (int i = 0; i < 10 && game.currentScene() != &game.playScene(); ++i)
    {
        platform.clock.advance(40);
        game.tick();
    }
    for (int i = 0; i < 3; ++i)
    {
        platform.clock.advance(40);
        game.tick();
    }
    layOutLevel(game);

    int ticksSinceLayout = 0;
    double measuredSeconds = 0;
    for (auto _ : state)
    {
        if (++ticksSinceLayout == ticksPerLayout)
        {
            layOutLevel(game);
            ticksSinceLayout = 0;
        }
        platform.clock.advance(40);
        auto started = std::chrono::steady_clock::now();
        game.tick();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(seconds);
        measuredSeconds += seconds;
    }
    if (game.currentScene() != &game.playScene() || game.values().levelRoster.count() < benchLevel)
        state.SkipWithError("the play scene was not running at level 20");
    // 1.0 would use up the whole tick; the program needs headroom for presenting and the pump.
    state.counters["tick_budget_share"] =
        measuredSeconds / (static_cast<double>(state.iterations()) * tickBudgetSeconds);
}
BENCHMARK(BM_TickAndDraw_Level20)->UseManualTime()->Unit(benchmark::kMicrosecond);
