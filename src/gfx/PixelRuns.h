#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/RunPlan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The inner loops of the compositor: copying and blending runs of pixels within one row, and
// drawing the blend groups of a run plan. All of them give exactly the result of the per-pixel
// rule (Compositor::blendPixel for alpha 1..254, the source itself for alpha 0xFF, the destination
// unchanged for alpha 0); with SSE2 they work on two or four pixels at a time.
namespace PixelRuns
{
inline std::uint32_t blendOne(std::uint32_t s, std::uint32_t d)
{
    // Red and blue share one multiply: each channel's sum stays below 2^16, so they cannot carry
    // into each other and the result is exactly the per-channel formula.
    const std::uint32_t a = s >> 24;
    const std::uint32_t inverse = 256 - a;
    const std::uint32_t redBlue = ((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * inverse) >> 8 & 0x00FF00FFu;
    const std::uint32_t green = ((s & 0x0000FF00u) * a + (d & 0x0000FF00u) * inverse) >> 8 & 0x0000FF00u;
    return 0xFF000000u | redBlue | green;
}

#if defined(__SSE2__)
inline __m128i loadFour(const std::uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void storeFour(std::uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i loadTwo(const std::uint32_t* p)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline void storeTwo(std::uint32_t* p, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}

// The blend (d * (256 - a) + s * a) >> 8 is d + floor((s - d) * a / 256); with the difference
// doubled and the alpha scaled by 128, the signed high-half multiply computes that floor exactly
// in 16-bit lanes. weight holds each pixel's alpha * 128 in all four of its lanes.
inline __m128i blendLanes(__m128i s16, __m128i d16, __m128i weight)
{
    const __m128i difference = _mm_sub_epi16(s16, d16);
    return _mm_add_epi16(d16, _mm_mulhi_epi16(_mm_add_epi16(difference, difference), weight));
}

// Alpha 0xFF takes the source as it is and alpha 0 keeps the destination, alpha included.
inline __m128i selectEnds(__m128i s, __m128i d, __m128i alpha, __m128i blended)
{
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xFF));
    const __m128i transparent = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    const __m128i sourceOrBlend = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, sourceOrBlend));
}

inline __m128i alphaWeights(__m128i alpha)
{
    return _mm_slli_epi16(_mm_or_si128(alpha, _mm_slli_epi32(alpha, 16)), 7);
}

inline __m128i blendFour(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i weight = alphaWeights(alpha);
    const __m128i low =
        blendLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(weight, weight));
    const __m128i high =
        blendLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(weight, weight));
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return selectEnds(s, d, alpha, blended);
}

// The two pixels in the low half of s and d, at half the arithmetic of blendFour.
inline __m128i blendTwo(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i weight = alphaWeights(alpha);
    const __m128i low =
        blendLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(weight, weight));
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(low, low), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return selectEnds(s, d, alpha, blended);
}

inline void blendPairAt(std::uint32_t* out, const std::uint32_t* in)
{
    storeTwo(out, blendTwo(loadTwo(in), loadTwo(out)));
}

// Pixels of any alpha. Groups of four that are wholly opaque or wholly transparent, most of a
// sprite, are copied or skipped without blending.
inline void blendAny(std::uint32_t* out, const std::uint32_t* in, std::int32_t count)
{
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = loadFour(in + i);
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF)
        {
            storeFour(out + i, s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF)
        {
            continue;
        }
        storeFour(out + i, blendFour(s, loadFour(out + i)));
    }
    if (i + 2 <= count)
    {
        blendPairAt(out + i, in + i);
        i += 2;
    }
    if (i < count)
    {
        const __m128i s = _mm_cvtsi32_si128(static_cast<int>(in[i]));
        const __m128i d = _mm_cvtsi32_si128(static_cast<int>(out[i]));
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blendTwo(s, d)));
    }
}

// An opaque run, eight pixels at a time; the last eight (or four) are moved back to end with the
// run, overlapping the group before, so that no pixel past the run is written and the loop's trip
// count changes only slowly from one row of a sprite to the next.
inline void copyOpaque(std::uint32_t* out, const std::uint32_t* in, std::int32_t count)
{
    if (count >= 8)
    {
        for (std::int32_t i = 0; i < count - 8; i += 8)
        {
            const __m128i first = loadFour(in + i);
            const __m128i second = loadFour(in + i + 4);
            storeFour(out + i, first);
            storeFour(out + i + 4, second);
        }
        const __m128i first = loadFour(in + count - 8);
        const __m128i second = loadFour(in + count - 4);
        storeFour(out + count - 8, first);
        storeFour(out + count - 4, second);
        return;
    }
    if (count >= 4)
    {
        const __m128i first = loadFour(in);
        const __m128i last = loadFour(in + count - 4);
        storeFour(out, first);
        storeFour(out + count - 4, last);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        out[i] = in[i];
    }
}

// The blend group's lanes (see BlendGroup) applied to the four destination pixels in d.
inline __m128i groupLanes(const BlendGroup& group, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i* weight = reinterpret_cast<const __m128i*>(group.destinationWeight);
    const __m128i* term = reinterpret_cast<const __m128i*>(group.sourceTerm);
    // d * weight + term never exceeds 255 * 256, so the 16-bit lanes hold it exactly.
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_load_si128(weight)), _mm_load_si128(term)), 8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_load_si128(weight + 1)),
                                     _mm_load_si128(term + 1)),
                       8);
    return _mm_packus_epi16(low, high);
}

// first and second: the destination pixels of the group's two pairs. Both pairs are read before
// either is written, so pairs that share a neighbour pixel, or are the same, come out right.
inline void blendGroup(const BlendGroup& group, std::uint32_t* first, std::uint32_t* second)
{
    const __m128i out = groupLanes(group, _mm_unpacklo_epi64(loadTwo(first), loadTwo(second)));
    storeTwo(first, out);
    storeTwo(second, _mm_unpackhi_epi64(out, out));
}

inline void blendGroupFirstPair(const BlendGroup& group, std::uint32_t* first)
{
    storeTwo(first, groupLanes(group, loadTwo(first)));
}
#else
inline void blendAny(std::uint32_t* out, const std::uint32_t* in, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::uint32_t alpha = in[i] >> 24;
        if (alpha == 0xFF)
        {
            out[i] = in[i];
        }
        else if (alpha != 0)
        {
            out[i] = blendOne(in[i], out[i]);
        }
    }
}

inline void copyOpaque(std::uint32_t* out, const std::uint32_t* in, std::int32_t count)
{
    std::memcpy(out, in, static_cast<std::size_t>(count) * 4);
}

inline std::uint32_t groupLane(const BlendGroup& group, int lane, std::uint32_t d)
{
    std::uint32_t out = 0;
    for (int channel = 0; channel < 4; ++channel)
    {
        const std::uint32_t value = d >> (channel * 8) & 0xFF;
        const int index = lane * 4 + channel;
        out |= (value * group.destinationWeight[index] + group.sourceTerm[index]) >> 8 << (channel * 8);
    }
    return out;
}

// Both pairs are read before either is written, as the vector version does.
inline void blendGroup(const BlendGroup& group, std::uint32_t* first, std::uint32_t* second)
{
    const std::uint32_t d[4] = {first[0], first[1], second[0], second[1]};
    first[0] = groupLane(group, 0, d[0]);
    first[1] = groupLane(group, 1, d[1]);
    second[0] = groupLane(group, 2, d[2]);
    second[1] = groupLane(group, 3, d[3]);
}

inline void blendGroupFirstPair(const BlendGroup& group, std::uint32_t* first)
{
    first[0] = groupLane(group, 0, first[0]);
    first[1] = groupLane(group, 1, first[1]);
}
#endif
}
