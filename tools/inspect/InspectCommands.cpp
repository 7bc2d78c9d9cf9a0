/*
 * Turns one command line into a text listing of a data file, and for animations into PNG files as
 * well. runInspect picks the command by its first word, and the chosen function checks the file
 * before it prints anything to out. Failures leave through fail, so a message on err goes with
 * each result of 1. The animation path depends on its order: the palette goes into the shared
 * FrameBuffer, then AnimationSet loads, and only a fully decoded set is exported.
 */
#include "InspectCommands.h"

#include <cstdio>
#include <filesystem>

#include "PngWriter.h"
#include "gfx/AnimationSet.h"
#include "gfx/FrameBuffer.h"
#include "gfx/Palette.h"
#include "platform/ResourceArchive.h"
#include "platform/ResourceSource.h"
#include "platform/ResourceStream.h"

namespace
{
constexpr const char* usage = "usage: sandolin-inspect archive FILE | ani FILE [--palette PAL] --out DIR | pal FILE";

// A RIFF palette's colour table ends after the 24 bytes of headers and 256 entries of 4 bytes.
constexpr std::uint32_t paletteTableEnd = 24 + 256 * 4;

int fail(std::ostream& err, const std::string& message)
{
    err << message << '\n';
    return 1;
}

// Lets listPalette tell a file that does not open from one that opens but holds no palette.
bool readable(const std::string& path)
{
    ResourceStream stream;
    return stream.open(path);
}

int listArchive(const std::string& path, std::ostream& out, std::ostream& err)
{
    ResourceArchive archive;
    if (!archive.openFrom(path))
    {
        return fail(err, path + ": cannot be read");
    }
    std::vector<ArchiveMember> members;
    const ResourceArchive::WalkEnd end = archive.walkMembers([&](const ArchiveMember& member) {
        members.push_back(member);
        return true;
    });
    // Nothing is printed until the walk has ended at the central directory, so a broken archive
    // leaves no partial list on out, only the number of members collected so far on err.
    if (end != ResourceArchive::WalkEnd::CentralDirectory)
    {
        return fail(err,
                    path + ": not a stored archive, or truncated after " + std::to_string(members.size()) + " members");
    }
    for (const ArchiveMember& member : members)
    {
        out << member.name << ' ' << member.size << '\n';
    }
    out << "members " << members.size() << '\n';
    return 0;
}

// Whether the file holds a whole RIFF colour table, which the palette loader takes on trust.
bool looksLikePalette(const std::string& path)
{
    ResourceStream stream;
    // The tests run left to right, so the RIFF header is looked for only in a stream that opened.
    // The size must reach 24 + 256 * 4 = 1048; 1047 is refused.
    return stream.open(path) && stream.openRiff() != ResourceStream::riffNotFound && stream.size() >= paletteTableEnd;
}

int writeFrames(const std::string& path, const std::string& palettePath, const std::string& outDir, std::ostream& out,
                std::ostream& err)
{
    Palette palette;
    // An empty path means that no palette was given; the frames then get the Palette as it was
    // constructed.
    if (!palettePath.empty())
    {
        if (!looksLikePalette(palettePath))
        {
            return fail(err, palettePath + ": not a RIFF palette");
        }
        palette.loadFile(ProgramResourceSource(), palettePath);
    }
    // Frames take their colours from the frame buffer's palette when they are loaded.
    FrameBuffer::instance().setPalette(palette);

    AnimationSet set;
    if (!set.load(ProgramResourceSource(), path))
    {
        return fail(err, path + ": cannot be read");
    }
    // A single undecoded frame refuses the whole set here, before the folder is made or a frame is
    // written.
    if (set.undecodedFrames() != 0)
    {
        return fail(err, path + ": " + std::to_string(set.undecodedFrames()) + " of " +
                             std::to_string(set.frameCount()) + " frames do not decode");
    }
    std::error_code error;
    // With the error code passed in, a folder that cannot be made does not throw; the failure
    // shows when a PNG is written into it.
    std::filesystem::create_directories(outDir, error);
    out << "frames " << set.frameCount() << '\n';
    for (std::int32_t i = 0; i < set.frameCount(); ++i)
    {
        const Image32& frame = *set.frameAt(i);
        char fileName[32];
        // Pads to at least three digits: frame 7 becomes frame-007.png, and frame 1000 still gets
        // its own name, frame-1000.png.
        std::snprintf(fileName, sizeof fileName, "frame-%03d.png", static_cast<int>(i));
        const std::string framePath = (std::filesystem::path(outDir) / fileName).string();
        // A frame of no pixels has no PNG form; its line still says what it is.
        if (frame.pixelCount != 0 &&
            !PngWriter::write(framePath, frame.pixels, frame.width, frame.height, PngWriter::Channels::Rgba))
        {
            // Stops at the first failure; the frames before it stay on disk and listed on out.
            return fail(err, framePath + ": cannot be written");
        }
        out << i << ' ' << frame.width << ' ' << frame.height << ' ' << (frame.translucent ? "translucent" : "opaque")
            << '\n';
    }
    return 0;
}

int listPalette(const std::string& path, std::ostream& out, std::ostream& err)
{
    if (!readable(path))
    {
        return fail(err, path + ": cannot be read");
    }
    if (!looksLikePalette(path))
    {
        return fail(err, path + ": not a RIFF palette");
    }
    Palette palette;
    palette.loadFile(ProgramResourceSource(), path);
    for (std::size_t i = 0; i < palette.entries.size(); ++i)
    {
        char line[32];
        std::snprintf(line, sizeof line, "%zu 0x%08X", i, static_cast<unsigned>(palette.entries[i]));
        out << line << '\n';
    }
    return 0;
}

int inspectAnimation(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string palettePath;
    std::string outDir;
    // Options are pairs of name and value after the command and the file, hence the start at 2 and
    // the step of 2. A name without a value gives the usage line, and a repeated option keeps its
    // last value.
    for (std::size_t i = 2; i < args.size(); i += 2)
    {
        if (i + 1 >= args.size())
        {
            return fail(err, usage);
        }
        if (args[i] == "--palette")
        {
            palettePath = args[i + 1];
        }
        else if (args[i] == "--out")
        {
            outDir = args[i + 1];
        }
        else
        {
            return fail(err, usage);
        }
    }
    if (outDir.empty())
    {
        return fail(err, usage);
    }
    return writeFrames(args[1], palettePath, outDir, out, err);
}
}

int runInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Each command names a file, so from here on args[0] and args[1] exist.
    if (args.size() < 2)
    {
        return fail(err, usage);
    }
    const std::string& command = args[0];
    if (command == "archive" && args.size() == 2)
    {
        return listArchive(args[1], out, err);
    }
    if (command == "pal" && args.size() == 2)
    {
        return listPalette(args[1], out, err);
    }
    // No word count is tested here, since the options vary in number; inspectAnimation checks
    // them.
    if (command == "ani")
    {
        return inspectAnimation(args, out, err);
    }
    return fail(err, usage);
}
