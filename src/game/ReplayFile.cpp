/*
 * Turns a replay into bytes and back. The layout is the magic, a two-byte format version, the body
 * and a CRC-32 of everything before it. encode and readBody must go through the body's fields in
 * the same order, since nothing in the file names them. To load a replay, read fetches the bytes,
 * decode checks the frame and hands the body to readBody, and versionProblem then tells whether
 * the game version fits. Failures come back as false with a message in error.
 */
#include "game/ReplayFile.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "game/GameVersion.h"
#include "online/Crc32.h"

namespace
{
constexpr char magic[4] = {'S', 'N', 'D', 'R'};
constexpr std::size_t checksumSize = 4;
constexpr std::uint8_t gameOverFlag = 1;
constexpr std::uint8_t playFrozenFlag = 2;

class Writer
{
public:
    void byte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void fixed16(std::uint16_t value)
    {
        byte(static_cast<std::uint8_t>(value));
        byte(static_cast<std::uint8_t>(value >> 8));
    }
    // Low byte first, whatever the machine's own byte order.
    void fixed32(std::uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(value >> shift));
    }
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte.
    void number(std::uint32_t value)
    {
        while (value >= 0x80u)
        {
            byte(static_cast<std::uint8_t>(value | 0x80u));
            value >>= 7;
        }
        byte(static_cast<std::uint8_t>(value));
    }
    // Moves the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1
    // and -3 are written as 0, 1, 2 and 5.
    void signedNumber(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        number((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
    }

    std::string bytes;
};

// Hands out the body piece by piece and gives nullopt at the end instead of reading past it. It
// keeps a reference to the data, which must outlive it.
class Reader
{
public:
    Reader(const std::string& data, std::size_t end) : data(data), end(end) {}

    std::optional<std::uint8_t> byte()
    {
        if (at >= end)
            return std::nullopt;
        return static_cast<std::uint8_t>(data[at++]);
    }
    std::optional<std::uint32_t> fixed(int size)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
        {
            std::optional<std::uint8_t> next = byte();
            if (!next)
                return std::nullopt;
            value |= static_cast<std::uint32_t>(*next) << (8 * i);
        }
        return value;
    }
    // At most five bytes, the fifth carrying only the top four bits, and no needless zero byte
    // at the end: every number has one spelling, so a file reads back to the same bytes.
    std::optional<std::uint32_t> number()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 5; ++i)
        {
            std::optional<std::uint8_t> next = byte();
            if (!next || (i == 4 && *next > 0x0Fu) || (i > 0 && *next == 0))
                return std::nullopt;
            value |= static_cast<std::uint32_t>(*next & 0x7Fu) << (7 * i);
            if ((*next & 0x80u) == 0)
                return value;
        }
        return std::nullopt;
    }
    std::optional<std::int32_t> signedNumber()
    {
        std::optional<std::uint32_t> bits = number();
        if (!bits)
            return std::nullopt;
        // Undoes the writer's step: 5 gives 2 with all bits flipped, which is -3.
        return static_cast<std::int32_t>((*bits >> 1) ^ (0u - (*bits & 1u)));
    }
    std::size_t left() const { return end - at; }

private:
    const std::string& data;
    std::size_t end;
    std::size_t at = 0;
};

std::uint32_t checksumOf(const std::string& bytes, std::size_t size)
{
    Crc32 crc;
    crc.update(bytes.data(), size);
    return crc.value();
}

// Fills the replay while it reads, so after a false return the replay is partly overwritten and
// must not be used.
bool readBody(Reader& in, Replay& replay, std::string& error)
{
    const std::string damaged = "the replay file does not hold a valid game";
    std::optional<std::uint8_t> versionLength = in.byte();
    // Checking the length against what is left is what allows the loop below to use each byte
    // without a test.
    if (!versionLength || *versionLength > ReplayFile::maxGameVersionLength || *versionLength > in.left())
    {
        error = damaged + " (bad game version)";
        return false;
    }
    replay.gameVersion.clear();
    for (std::uint8_t i = 0; i < *versionLength; ++i)
        replay.gameVersion.push_back(static_cast<char>(*in.byte()));
    // The header fields are read without a test after each one; a single missing or malformed
    // field fails the common check below.
    std::optional<std::uint32_t> integrity = in.fixed(4);
    std::optional<std::uint32_t> length = in.fixed(4);
    std::optional<std::uint8_t> flags = in.byte();
    std::optional<std::int32_t> freeze = in.signedNumber();
    std::optional<std::int32_t> score = in.signedNumber();
    std::optional<std::int32_t> level = in.signedNumber();
    std::optional<std::int32_t> lives = in.signedNumber();
    std::optional<std::uint32_t> ticks = in.number();
    std::optional<std::uint32_t> playTime = in.number();
    // Unknown flag bits are refused as well, so no file carries information that would be lost on
    // reading.
    if (!integrity || !length || !flags || !freeze || !score || !level || !lives || !ticks || !playTime ||
        (*flags & ~(gameOverFlag | playFrozenFlag)) != 0 || *ticks > ReplayFile::maxTicks)
    {
        error = damaged + " (bad header)";
        return false;
    }
    replay.programIntegrity = *integrity;
    replay.programLength = *length;
    replay.outcome = {(*flags & gameOverFlag) != 0, *score, *level, *lives, *ticks, *playTime};
    replay.playFrozen = (*flags & playFrozenFlag) != 0;
    replay.playFreezeTicks = *freeze;

    for (std::vector<std::uint32_t>& readings : replay.clockReadings)
    {
        readings.clear();
        std::optional<std::uint32_t> count = in.number();
        // Every reading takes at least one byte.
        if (!count || *count > in.left())
        {
            error = damaged + " (bad clock readings)";
            return false;
        }
        // Each reading is stored as the step from the one before, starting at 0: 1000 and 1016 are
        // stored as 1000 and 16. The sum is unsigned, so a clock that wraps past its 32 bits still
        // comes out right.
        std::uint32_t previous = 0;
        for (std::uint32_t i = 0; i < *count; ++i)
        {
            std::optional<std::int32_t> step = in.signedNumber();
            if (!step)
            {
                error = damaged + " (bad clock readings)";
                return false;
            }
            previous += static_cast<std::uint32_t>(*step);
            readings.push_back(previous);
        }
    }

    replay.ticks.clear();
    std::optional<std::uint32_t> runs = in.number();
    // A run takes at least two bytes, so a count beyond the bytes left cannot be true.
    if (!runs || *runs > in.left())
    {
        error = damaged + " (bad tick samples)";
        return false;
    }
    // Wider than a single count, so adding one cannot wrap around and slip under the limit.
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < *runs; ++i)
    {
        std::optional<std::uint32_t> sample = in.number();
        std::optional<std::uint32_t> count = in.number();
        // The order matters: the count is added to the total only after it is known to exist.
        // Empty runs are refused because playback uses a run at least once before it compares the
        // count.
        if (!sample || !count || *sample > TickSample::packedLimit || *count == 0 ||
            (total += *count) > ReplayFile::maxTicks)
        {
            error = damaged + " (bad tick samples)";
            return false;
        }
        replay.ticks.push_back({*sample, *count});
    }
    // The runs must add up to the ticks named in the header, and no bytes may follow them.
    if (total != *ticks || in.left() != 0)
    {
        error = damaged + " (the tick samples do not match the outcome)";
        return false;
    }
    return true;
}
}

std::string ReplayFile::encode(const Replay& replay)
{
    Writer out;
    for (char c : magic)
        out.byte(static_cast<std::uint8_t>(c));
    out.fixed16(formatVersion);
    // Cut to the length readBody accepts, as a longer version would make the file unreadable.
    const std::string version = replay.gameVersion.substr(0, maxGameVersionLength);
    out.byte(static_cast<std::uint8_t>(version.size()));
    for (char c : version)
        out.byte(static_cast<std::uint8_t>(c));
    out.fixed32(replay.programIntegrity);
    out.fixed32(replay.programLength);
    out.byte(static_cast<std::uint8_t>((replay.outcome.gameOver ? gameOverFlag : 0) |
                                       (replay.playFrozen ? playFrozenFlag : 0)));
    out.signedNumber(replay.playFreezeTicks);
    out.signedNumber(replay.outcome.score);
    out.signedNumber(replay.outcome.level);
    out.signedNumber(replay.outcome.lives);
    out.number(replay.outcome.ticks);
    out.number(replay.outcome.playTimeMs);
    for (const std::vector<std::uint32_t>& readings : replay.clockReadings)
    {
        out.number(static_cast<std::uint32_t>(readings.size()));
        std::uint32_t previous = 0;
        for (std::uint32_t reading : readings)
        {
            // The unsigned difference wraps: from 0xFFFFFFF0 to 0x10 is a step of 32.
            out.signedNumber(static_cast<std::int32_t>(reading - previous));
            previous = reading;
        }
    }
    out.number(static_cast<std::uint32_t>(replay.ticks.size()));
    for (const TickRun& run : replay.ticks)
    {
        out.number(run.sample);
        out.number(run.count);
    }
    // The checksum is worked out before its own four bytes are appended, so it covers the magic
    // and format version too.
    out.fixed32(checksumOf(out.bytes, out.bytes.size()));
    // A member is not moved on return by itself; without the move the whole file would be copied.
    return std::move(out.bytes);
}

namespace
{
// The path as UTF-8 bytes, for use in messages.
std::string shownPath(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}
}

bool ReplayFile::read(const std::filesystem::path& path, std::string& bytes, std::string& error)
{
    std::error_code failure;
    // With an error code the call reports trouble without throwing. Other failures than a missing
    // file are left for the opening below.
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        error = "there is no replay file " + shownPath(path);
        return false;
    }
    if (status.type() == std::filesystem::file_type::directory)
    {
        error = shownPath(path) + " is a folder, not a replay file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    // An unknown size is no reason to stop, since the read below is limited anyway.
    if (!failure && size > maxSize)
    {
        error = "the replay file is too large (" + std::to_string(size) + " bytes; a replay has at most " +
                std::to_string(maxSize) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read the replay file " + shownPath(path);
        return false;
    }
    // One byte more than a replay may have is enough to tell that it is too large.
    bytes.assign(maxSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case; only
    // the bad bit means a real read error.
    if (in.bad())
    {
        error = "cannot read the replay file " + shownPath(path);
        return false;
    }
    // Cuts the buffer to what arrived. A result of maxSize + 1 bytes still returns true here and
    // is refused by decode.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

bool ReplayFile::decode(const std::string& bytes, Replay& replay, std::string& error)
{
    constexpr std::size_t headerSize = sizeof magic + 2;
    if (bytes.size() > maxSize)
    {
        error = "the replay file is too large (more than " + std::to_string(maxSize) + " bytes)";
        return false;
    }
    // Fewer than four bytes cannot show a wrong magic and are reported as cut short below.
    if (bytes.size() >= sizeof magic && bytes.compare(0, sizeof magic, magic, sizeof magic) != 0)
    {
        error = "this is not a replay file";
        return false;
    }
    // Six header bytes and four of checksum: anything under 10 bytes is too short, and the
    // subtraction for bodyEnd needs this.
    if (bytes.size() < headerSize + checksumSize)
    {
        error = "the replay file is cut short";
        return false;
    }
    const std::uint16_t version =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[4]) | (static_cast<std::uint8_t>(bytes[5]) << 8));
    // Tested before the checksum, so that a file of another format is named as such and not as
    // damaged.
    if (version != formatVersion)
    {
        error = "the replay file has format version " + std::to_string(version) + "; this program reads version " +
                std::to_string(formatVersion);
        return false;
    }
    const std::size_t bodyEnd = bytes.size() - checksumSize;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < checksumSize; ++i)
        stored |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[bodyEnd + i])) << (8 * i);
    if (stored != checksumOf(bytes, bodyEnd))
    {
        error = "the replay file is damaged or cut short (its checksum does not match)";
        return false;
    }
    // Of a 100-byte file, the body is the 90 bytes from position 6 up to bodyEnd at 96.
    const std::string body = bytes.substr(headerSize, bodyEnd - headerSize);
    Reader in(body, body.size());
    return readBody(in, replay, error);
}

// An empty result means the versions match. decode does not ask this, so its caller has to before
// playing the replay.
std::string ReplayFile::versionProblem(const Replay& replay)
{
    if (replay.gameVersion == gameVersion)
        return {};
    return "the replay was recorded by game version \"" + replay.gameVersion + "\"; this is version \"" +
           std::string(gameVersion) + "\"";
}
