/*
 * Decides which email addresses, passwords and display names an account may have, and reduces
 * display names to forms in which equal or look-alike names can be compared. Names are decoded to
 * code points for the length and character tests, then given to ICU's spoof checker. The
 * comparison key folds case, and the skeleton is built from that key, so case is settled before
 * look-alikes are. The checker and the locale are created on first use and shared from then on.
 * Decoding expects valid UTF-8, so callers of the two comparison functions must pass checked
 * names.
 */
#include "AccountRules.h"

#include <locale.h>
#include <unicode/uchar.h>
#include <unicode/uspoof.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

#include "TextChecks.h"

namespace
{
// The code points of valid UTF-8 text.
std::vector<std::uint32_t> codePoints(std::string_view text)
{
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // The lead byte alone gives the length, which is sound only for valid UTF-8. For "é", the
        // bytes C3 A9, the length is 2 and the lead gives 3; shifted by six bits and joined with
        // 0x29 that makes 0xE9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
        points.push_back(code);
        i += length;
    }
    return points;
}

// The reverse of codePoints for one character. U+20AC takes the three-byte branch and becomes E2
// 82 AC.
void appendUtf8(std::string& text, std::uint32_t code)
{
    if (code < 0x80)
        text += static_cast<char>(code);
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Characters that show nothing, or change how the text around them shows: controls, format
// characters (Unicode's Cf, the bidirectional ones among them), line and paragraph separators,
// spaces other than U+0020, and the fillers that render as blanks.
bool isHiddenOrDirectional(std::uint32_t c)
{
    struct Range
    {
        std::uint32_t first, last;
    };
    // Both ends are included. The no-break space U+00A0 falls in the second range and the
    // zero-width space U+200B in 2000 to 200F; the last range covers the private-use planes, whose
    // characters have no agreed look.
    static const Range ranges[] = {
        {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},    {0x0600, 0x0605},
        {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x08E2, 0x08E2},    {0x115F, 0x1160},
        {0x1680, 0x1680},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},    {0x2028, 0x202F},
        {0x205F, 0x206F},   {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},    {0xFE00, 0xFE0F},
        {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},  {0x110CD, 0x110CD},
        {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
    };
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// One checker for the whole process, configured once: ICU's checks are safe to run on it from
// several threads at once.
const USpoofChecker* spoofChecker()
{
    // The static is initialised once even when several threads arrive together. A failure is kept
    // too: the pointer then stays null for the life of the process, and callers must test for it.
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        uspoof_setChecks(made, USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS, &status);
        // This level accepts one script, or Latin together with the usual Chinese, Japanese or
        // Korean ones. A name mixing Latin and Cyrillic letters fails.
        uspoof_setRestrictionLevel(made, USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status))
        {
            uspoof_close(made);
            return static_cast<USpoofChecker*>(nullptr);
        }
        return made;
    }();
    return checker;
}

bool isMark(std::uint32_t c)
{
    const std::int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

locale_t unicodeCase()
{
    // A locale of its own keeps lower-casing independent of the process's locale. It is null where
    // the system has no C.UTF-8, which displayNameKey allows for.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}
}

bool AccountRules::isEmailAddress(std::string_view text)
{
    // Three characters is the shortest possible form, as in "a@b".
    if (text.size() < 3 || text.size() > maximumEmail || !isPrintableAscii(text))
        return false;
    const std::size_t at = text.find('@');
    // Requires exactly one @ with something on both sides: "@b.org", "ann@" and "a@b@c" are all
    // refused. A dot after the @ is not required.
    if (at == 0 || at == std::string_view::npos || at + 1 == text.size() ||
        text.find('@', at + 1) != std::string_view::npos)
        return false;
    return text.find_first_of(" <>\"'(),;:\\[]") == std::string_view::npos;
}

bool AccountRules::isPassword(std::string_view text)
{
    // Only ASCII passes, so the byte count is also the number of characters.
    return text.size() >= minimumPassword && text.size() <= maximumPassword && isPrintableAscii(text);
}

std::string AccountRules::trimmedDisplayName(std::string_view text)
{
    // Only U+0020 is trimmed, and a text of nothing else gives an empty name. For "  Ann " the
    // start is 2 and the last letter is at 4, so 4 - 2 + 1 = 3 characters are kept.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

bool AccountRules::isDisplayName(std::string_view text)
{
    // Validity is tested first because codePoints depends on it. Outer spaces are refused here,
    // not removed, so callers trim beforehand.
    if (!isValidUtf8(text) || text != trimmedDisplayName(text))
        return false;
    const std::vector<std::uint32_t> points = codePoints(text);
    // The limits count code points and not bytes: "é" as one character counts 1, but as "e" with a
    // combining accent it counts 2.
    if (points.size() < minimumDisplayName || points.size() > maximumDisplayName)
        return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        // A mark needs a letter before it, not a space or the start.
        if (isHiddenOrDirectional(points[i]) || (isMark(points[i]) && (i == 0 || points[i - 1] == ' ')))
            return false;
    const USpoofChecker* checker = spoofChecker();
    // Without the checker no name is accepted, so a failed ICU setup stops sign-ups instead of
    // letting unchecked names in.
    if (!checker)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t found =
        uspoof_checkUTF8(checker, text.data(), static_cast<std::int32_t>(text.size()), nullptr, &status);
    // The result is a set of bits, one for each check that failed, so 0 means that the name passed
    // them all.
    return U_SUCCESS(status) && found == 0;
}

std::string AccountRules::displayNameKey(std::string_view name)
{
    std::string key;
    const locale_t locale = unicodeCase();
    for (std::uint32_t c : codePoints(name))
    {
        // ASCII letters are lowered by hand, so they fold even without the locale; 'A', 0x41,
        // becomes 0x61. Other letters stay as they are when the locale is missing.
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        else if (c >= 0x80 && locale != static_cast<locale_t>(0))
            c = static_cast<std::uint32_t>(towlower_l(static_cast<wint_t>(c), locale));
        appendUtf8(key, c);
    }
    return key;
}

// Gives names that look alike the same text, for example one written with a Latin "a" and one with
// the Cyrillic letter of the same shape. If ICU cannot do it, the key is returned, and then only
// names equal apart from case match.
std::string AccountRules::displayNameSkeleton(std::string_view name)
{
    const std::string key = displayNameKey(name);
    const USpoofChecker* checker = spoofChecker();
    if (!checker)
        return key;
    UErrorCode status = U_ZERO_ERROR;
    // A first guess at the room needed: a key of 10 bytes gets 56.
    std::string skeleton(key.size() * 4 + 16, '\0');
    std::int32_t length = uspoof_getSkeletonUTF8(checker, 0, key.data(), static_cast<std::int32_t>(key.size()),
                                                 skeleton.data(), static_cast<std::int32_t>(skeleton.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
    {
        // ICU functions return at once when given a failed status, so it must be reset before the
        // second call. The first call has reported the full length, which sizes the new buffer.
        status = U_ZERO_ERROR;
        skeleton.assign(static_cast<std::size_t>(length) + 1, '\0');
        length = uspoof_getSkeletonUTF8(checker, 0, key.data(), static_cast<std::int32_t>(key.size()), skeleton.data(),
                                        static_cast<std::int32_t>(skeleton.size()), &status);
    }
    if (U_FAILURE(status))
        return key;
    // Cuts off the unused zero bytes, which would otherwise count in comparisons.
    skeleton.resize(static_cast<std::size_t>(length));
    return skeleton;
}
