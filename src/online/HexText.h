#pragma once

#include <string>

// Bytes as hexadecimal text, the way the settings files, the score form and web addresses
// spell them.

// The value of one hexadecimal digit of either case; -1 for any other character.
int hexDigitValue(char c);
// The byte that two hexadecimal digits spell; -1 when either is no digit.
int hexByteValue(char high, char low);
// Appends the byte as two upper-case hexadecimal digits.
void appendHexByte(std::string& out, unsigned char byte);
