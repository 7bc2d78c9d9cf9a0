#pragma once

// Windows virtual-key codes of the keys the program reads.
namespace VirtualKey
{
inline constexpr int enter = 0x0D;
inline constexpr int escape = 0x1B;
inline constexpr int space = 0x20;
inline constexpr int left = 0x25;
inline constexpr int up = 0x26;
inline constexpr int right = 0x27;
inline constexpr int down = 0x28;
inline constexpr int f1 = 0x70;
inline constexpr int f11 = 0x7A;
}

// The keyboard as the program polls it. A sample of a key reports it down when it is down now or
// was pressed at any time since the previous sample of that key, so a tap shorter than the
// polling interval is still seen once.
class KeySource
{
public:
    virtual ~KeySource() = default;
    virtual bool sample(int virtualKey) = 0;
};
