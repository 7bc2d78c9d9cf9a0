#pragma once

#include <cstddef>
#include <cstdint>

struct OpaqueRun;

// Copies the first count runs of a run plan from in to out, whose rows are inStride and
// outStride pixels apart. Opaque runs are most of what a frame's sprites cost, so on processors
// with AVX (checked once) they move 32 bytes at a time.
void copyOpaqueRuns(const OpaqueRun* runs, std::int32_t count, std::uint32_t* out, std::ptrdiff_t outStride,
                    const std::uint32_t* in, std::ptrdiff_t inStride);
