/*
 * Computes the checksum a byte at a time through a table built at compile time; the state carries
 * over between updates, so data may be split anywhere.
 */
#include "online/Crc32.h"

#include <array>

namespace
{
constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n)
    {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
        {
            // The polynomial is in bit-reversed form, hence the right shifts and the test of the
            // lowest bit.
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> table = makeTable();
}

void Crc32::update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        state = table[(state ^ bytes[i]) & 0xFF] ^ (state >> 8);
    }
}
