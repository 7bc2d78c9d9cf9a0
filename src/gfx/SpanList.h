#pragma once

#include <cstdint>
#include <memory>

#include "gfx/RunPlan.h"

// How the pixels of one run of a row are drawn.
enum class SpanKind : std::int32_t
{
    Opaque = 0,
    Transparent = 1,
    Translucent = 2
};

struct Span
{
    SpanKind kind;
    std::int32_t length;
};

// The runs of equal kind of every row of an image, row 0 first; the lengths of one row add up to
// the image's width. plan is made from the records and the pixels at the same time.
struct SpanList
{
    std::unique_ptr<Span[]> records;
    std::int32_t count = 0;
    RunPlan plan;
};
