#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 with the IEEE 802.3 polynomial (the one of zip and PNG), fed in pieces.
class Crc32
{
public:
    void update(const void* data, std::size_t size);
    std::uint32_t value() const { return ~state; }

private:
    std::uint32_t state = 0xFFFFFFFFu;
};
