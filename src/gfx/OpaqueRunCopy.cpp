#include "gfx/OpaqueRunCopy.h"

#include "gfx/PixelRuns.h"
#include "gfx/RunPlan.h"

// The 32-byte path is left out on Windows: GCC there keeps the stack only 16-byte aligned and
// does not realign it for spilled 32-byte values. The portable build without SSE2 stays portable.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__) && !defined(_WIN32)
#define SANDOLIN_AVX_COPY 1
#include <immintrin.h>
#endif

namespace
{
void copyRuns(const OpaqueRun* runs, std::int32_t count, std::uint32_t* out, std::ptrdiff_t outStride,
              const std::uint32_t* in, std::ptrdiff_t inStride)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        const OpaqueRun& run = runs[i];
        PixelRuns::copyOpaque(out + run.row * outStride + run.column, in + run.row * inStride + run.column, run.length);
    }
}

#if defined(SANDOLIN_AVX_COPY)
// As PixelRuns::copyOpaque, eight pixels per move: the last move ends with the run.
__attribute__((target("avx"))) void copyRunsAvx(const OpaqueRun* runs, std::int32_t count, std::uint32_t* out,
                                                std::ptrdiff_t outStride, const std::uint32_t* in,
                                                std::ptrdiff_t inStride)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        const OpaqueRun& run = runs[i];
        std::uint32_t* to = out + run.row * outStride + run.column;
        const std::uint32_t* from = in + run.row * inStride + run.column;
        const std::int32_t length = run.length;
        if (length < 8)
        {
            PixelRuns::copyOpaque(to, from, length);
            continue;
        }
        for (std::int32_t x = 0; x < length - 8; x += 8)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + length - 8),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + length - 8)));
    }
}
#endif
}

void copyOpaqueRuns(const OpaqueRun* runs, std::int32_t count, std::uint32_t* out, std::ptrdiff_t outStride,
                    const std::uint32_t* in, std::ptrdiff_t inStride)
{
#if defined(SANDOLIN_AVX_COPY)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
    {
        copyRunsAvx(runs, count, out, outStride, in, inStride);
        return;
    }
#endif
    copyRuns(runs, count, out, outStride, in, inStride);
}
