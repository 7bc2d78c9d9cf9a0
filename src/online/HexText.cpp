/*
 * Converts between bytes and hexadecimal digits, reading either case and writing upper case.
 */
#include "online/HexText.h"

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

int hexByteValue(char high, char low)
{
    const int highValue = hexDigitValue(high);
    const int lowValue = hexDigitValue(low);
    // Both digits are tested before combining, so -1 stays distinct from the results 0 to 255; 'A'
    // and '5' give 10 * 16 + 5 = 165.
    if (highValue < 0 || lowValue < 0)
    {
        return -1;
    }
    return highValue * 16 + lowValue;
}

void appendHexByte(std::string& out, unsigned char byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}
