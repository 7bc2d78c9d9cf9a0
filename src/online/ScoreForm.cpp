/*
 * Builds the body of a score registration by appending name=value pairs to one string. Scrambled
 * values end up as hexadecimal digits, so they can hold no "&" or "=" that would upset the form.
 * The builder only borrows the key, which must outlive it.
 */
#include "online/ScoreForm.h"

#include "online/HexText.h"
#include "online/RegistrationRecord.h"
#include "platform/TextEncoding.h"

namespace
{
class FormBuilder
{
public:
    explicit FormBuilder(const ScrambleKey& key) : key(key) {}

    void plain(const char* name, std::string_view value)
    {
        if (!body.empty())
        {
            body += '&';
        }
        body += name;
        body += '=';
        body += value;
    }
    // The server reads the values' bytes in Windows-1252, as the program has always sent them.
    void scrambled(const char* name, std::string_view value)
    {
        // Conversion comes first because the key runs over the bytes that are sent: an "é" takes
        // one key position here, not two.
        plain(name, scrambleValue(utf8ToWindows1252(value), key));
    }
    std::string take() { return std::move(body); }

private:
    const ScrambleKey& key;
    std::string body;
};

std::string decimal(std::int32_t value)
{
    return std::to_string(value);
}
}

std::string scrambleValue(std::string_view value, const ScrambleKey& key)
{
    std::string encoded;
    encoded.reserve(value.size() * 2);
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        // The key repeats when the value is longer, and its length is a divisor, so it must not be
        // zero. A byte 0x41 under a key byte 0x0F gives "4E"; the same XOR restores it.
        appendHexByte(encoded, static_cast<std::uint8_t>(static_cast<std::uint8_t>(value[i]) ^ key[i % key.size()]));
    }
    return encoded;
}

std::string buildScoreForm(const RegistrationRecord& record, const ScoreMeasurements& measured, const ScrambleKey& key)
{
    const std::int32_t score = record.submittedScore;
    // The sum is unsigned so that it wraps instead of overflowing: length 1000 with score -1 gives
    // 999.
    const auto lengthPlusScore = static_cast<std::int32_t>(measured.programLength + static_cast<std::uint32_t>(score));
    FormBuilder form(key);
    form.scrambled("f1", record.userName);
    form.plain("f2", decimal(record.gameId));
    form.scrambled("f3", record.password);
    form.scrambled("f4", decimal(score));
    form.scrambled("f5", decimal(record.scorePlayTime));
    form.scrambled("f5b", decimal(record.totalPlayTime));
    form.scrambled("f6", decimal(measured.speedCount));
    form.scrambled("f7", measured.systemDescription);
    form.scrambled("f8", std::to_string(measured.programIntegrity));
    form.scrambled("f9", std::to_string(measured.programLength));
    form.scrambled("fa", decimal(score) + record.userName);
    form.scrambled("fb", decimal(lengthPlusScore));
    form.scrambled("fc", measured.computerIdText);
    form.scrambled("fd", decimal(record.reservedNumber));
    form.scrambled("fe", decimal(record.bestValueCell));
    form.scrambled("ff", decimal(record.bestCheckCell));
    form.scrambled("fg", record.reservedText1);
    form.scrambled("fh", record.reservedText2);
    form.scrambled("fi", record.reservedText3);
    return form.take();
}
