/*
 * Times the drawing of one whole game frame against pixman, and of its backdrop alone against
 * memcpy. A benchmark first runs its own subject in the library's loop, then builds the other
 * party and hands both to a report function. That function times the two afresh through timePair
 * and stores ratio, goal and verdict as counters, so the counters do not depend on the loop's own
 * figures. The painters all read the one scene that scene() holds, and each writes to a target of
 * its own.
 */
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "CompositingScene.h"

// Each benchmark reports its goal as a counter: the ratio of its time to the peer's (or the
// peer's to its own), both measured in the same run on the same images and positions.
namespace
{
// A lower bound on pixman's time divided by ours: 150 us against our 100 us gives 1.5 and just
// meets it.
constexpr double frameGoalVsPixman = 1.5;
// An upper bound, with the division the other way round: our backdrop may take at most 1.3 times
// as long as memcpy.
constexpr double backdropGoalVsMemcpy = 1.3;

const CompositingScene& scene()
{
    // Built on the first call and shared from then on. PixmanFrame finds its sources by the
    // addresses of this scene's images, so a second instance would not match.
    static const CompositingScene instance;
    return instance;
}

struct PairTimes
{
    double ours;
    double peer;
};

// Nanoseconds per call of each of two pieces of work, each the best of many batches. The batches
// alternate between the two, so that a change in the machine's load meets both alike.
template <class Ours, class Peer>
PairTimes timePair(Ours&& ours, Peer&& peer)
{
    constexpr int batches = 25;
    constexpr int callsPerBatch = 100;
    const auto batchTime = [](auto& work) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerBatch; ++i)
        {
            work();
            // Makes the compiler assume that memory was read, so the pixels one call writes cannot
            // be dropped because the next call overwrites them.
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count() / callsPerBatch;
    };
    // Larger than any real time, so the first batch replaces both values.
    PairTimes best{1e300, 1e300};
    for (int b = 0; b < batches; ++b)
    {
        // Interruptions only add time, so the smallest batch average is the closest to the cost of
        // the work itself.
        best.ours = std::min(best.ours, batchTime(ours));
        best.peer = std::min(best.peer, batchTime(peer));
    }
    return best;
}

class SandolinFrame
{
public:
    SandolinFrame() { target.resize(CompositingScene::frameWidth, CompositingScene::frameHeight); }

    void drawBackdrop() { target.drawImage(scene().backdrop, 0, 0); }
    void drawFrame()
    {
        // The backdrop covers the whole target, so each frame starts from the same picture and
        // nothing needs clearing. The sprites follow in list order, later ones over earlier ones.
        drawBackdrop();
        for (const PlacedSprite& sprite : scene().sprites)
        {
            target.drawImage(*sprite.image, sprite.x, sprite.y);
        }
        benchmark::DoNotOptimize(target.pixels);
    }

    // Public because the backdrop benchmark passes its pixels to DoNotOptimize itself.
    Image32 target;
};

// The same composition with pixman. Its images hold premultiplied alpha, so the sprites are
// converted once; the frame buffer and the backdrop are the same words.
class PixmanFrame
{
public:
    PixmanFrame()
    {
        const CompositingScene& s = scene();
        target.resize(CompositingScene::frameWidth, CompositingScene::frameHeight);
        // pixman draws straight into the words of target, so target must not be resized while this
        // image exists.
        destination = wrap(target.pixels, target.width, target.height, PIXMAN_a8r8g8b8);
        backdrop = wrap(s.backdrop.pixels, s.backdrop.width, s.backdrop.height, PIXMAN_a8r8g8b8);
        for (const auto& frame : s.frames)
        {
            // When the outer vector grows, the inner vectors are moved and keep their buffers, so
            // the pointers already given to pixman stay valid.
            std::vector<std::uint32_t>& words =
                premultiplied.emplace_back(frame->pixels, frame->pixels + frame->pixelCount);
            for (std::uint32_t& word : words)
            {
                const std::uint32_t a = word >> 24;
                // Adding 127 rounds to the nearest value: c = 200 with a = 128 gives 25727 / 255 =
                // 100. Alpha 255 leaves c as it is, and alpha 0 gives 0.
                const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                word = a << 24 | scale(word >> 16 & 0xFF) << 16 | scale(word >> 8 & 0xFF) << 8 | scale(word & 0xFF);
            }
            sources.push_back(wrap(words.data(), frame->width, frame->height, PIXMAN_a8r8g8b8));
            // Pushed in step with sources, so an index found here is also the index of the pixman
            // image.
            frameOf.push_back(frame.get());
        }
    }
    ~PixmanFrame()
    {
        // Only the pixman images are released here; the words belong to the scene, target and
        // premultiplied.
        for (pixman_image_t* image : sources)
        {
            pixman_image_unref(image);
        }
        pixman_image_unref(backdrop);
        pixman_image_unref(destination);
    }
    // A copy would release the same pixman images a second time.
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    void drawFrame()
    {
        // SRC overwrites the destination without blending, which is enough for an opaque backdrop.
        pixman_image_composite32(PIXMAN_OP_SRC, backdrop, nullptr, destination, 0, 0, 0, 0, 0, 0,
                                 CompositingScene::frameWidth, CompositingScene::frameHeight);
        for (const PlacedSprite& sprite : scene().sprites)
        {
            pixman_image_t* source = sources[indexOf(sprite.image)];
            // pixman clips to the destination, so a sprite may start outside it: at x = -12, a 46
            // pixel wide customer shows 34 columns.
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, destination, 0, 0, 0, 0, sprite.x, sprite.y,
                                     sprite.image->width, sprite.image->height);
        }
        benchmark::DoNotOptimize(target.pixels);
    }

private:
    static pixman_image_t* wrap(std::uint32_t* words, int width, int height, pixman_format_code_t format)
    {
        // The last argument is the row stride in bytes: 420 pixels make 1680, with no padding
        // between rows.
        return pixman_image_create_bits(format, width, height, words, width * 4);
    }
    std::size_t indexOf(const Image32* image) const
    {
        // The image must be one of the scene's frames; for another the result would be
        // sources.size(), which is out of range.
        return static_cast<std::size_t>(std::find(frameOf.begin(), frameOf.end(), image) - frameOf.begin());
    }

    Image32 target;
    pixman_image_t* destination = nullptr;
    pixman_image_t* backdrop = nullptr;
    std::vector<std::vector<std::uint32_t>> premultiplied;
    std::vector<pixman_image_t*> sources;
    std::vector<const Image32*> frameOf;
};

class MemcpyBackdrop
{
public:
    MemcpyBackdrop() : target(static_cast<std::size_t>(scene().backdrop.pixelCount)) {}
    void copy()
    {
        std::memcpy(target.data(), scene().backdrop.pixels, static_cast<std::size_t>(scene().backdrop.byteSize));
        benchmark::DoNotOptimize(target.data());
    }

private:
    std::vector<std::uint32_t> target;
};

void reportFrameRatio(benchmark::State& state, SandolinFrame& sandolin, PixmanFrame& pixman)
{
    const PairTimes times = timePair([&] { sandolin.drawFrame(); }, [&] { pixman.drawFrame(); });
    const double ratio = times.peer / times.ours;
    state.counters["ratio_vs_pixman"] = ratio;
    state.counters["goal_min_ratio"] = frameGoalVsPixman;
    state.counters["goal_met"] = ratio >= frameGoalVsPixman ? 1 : 0;
}

void reportBackdropRatio(benchmark::State& state, SandolinFrame& sandolin, MemcpyBackdrop& memcpyPeer)
{
    const PairTimes times = timePair([&] { sandolin.drawBackdrop(); }, [&] { memcpyPeer.copy(); });
    const double ratio = times.ours / times.peer;
    state.counters["ratio_vs_memcpy"] = ratio;
    state.counters["goal_max_ratio"] = backdropGoalVsMemcpy;
    state.counters["goal_met"] = ratio <= backdropGoalVsMemcpy ? 1 : 0;
}
}

static void BM_Frame_Sandolin(benchmark::State& state)
{
    SandolinFrame sandolin;
    for (auto _ : state)
    {
        sandolin.drawFrame();
    }
    // Built after the loop, so that its conversion of the sprites is not part of the measured
    // time.
    PixmanFrame pixman;
    reportFrameRatio(state, sandolin, pixman);
}
BENCHMARK(BM_Frame_Sandolin);

static void BM_Frame_Pixman(benchmark::State& state)
{
    PixmanFrame pixman;
    for (auto _ : state)
    {
        pixman.drawFrame();
    }
    SandolinFrame sandolin;
    reportFrameRatio(state, sandolin, pixman);
}
BENCHMARK(BM_Frame_Pixman);

static void BM_Backdrop_Sandolin(benchmark::State& state)
{
    SandolinFrame sandolin;
    for (auto _ : state)
    {
        sandolin.drawBackdrop();
        benchmark::DoNotOptimize(sandolin.target.pixels);
    }
    MemcpyBackdrop memcpyPeer;
    reportBackdropRatio(state, sandolin, memcpyPeer);
}
BENCHMARK(BM_Backdrop_Sandolin);

static void BM_Backdrop_Memcpy(benchmark::State& state)
{
    MemcpyBackdrop memcpyPeer;
    for (auto _ : state)
    {
        memcpyPeer.copy();
    }
    SandolinFrame sandolin;
    reportBackdropRatio(state, sandolin, memcpyPeer);
}
BENCHMARK(BM_Backdrop_Memcpy);
