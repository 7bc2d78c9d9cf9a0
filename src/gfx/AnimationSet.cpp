/*
 * Loads an RLE animation into a list of drawable frames and draws the selected one. load reads a
 * colour stream and, where there is one, a companion alpha stream in step, passing each image to
 * append. The frame list holds plain pointers, while the images belong to a second list or, for
 * frames that cannot be read, to one shared placeholder. Drawing goes through the selected
 * pointer, which stays null until a frame is added.
 */
#include "gfx/AnimationSet.h"

#include "gfx/FrameBuffer.h"
#include "platform/ProgramResources.h"
#include "platform/ResourceSource.h"
#include "platform/ResourceStream.h"
#include "platform/Service.h"

namespace
{
bool isProgramResource(const ResourceName& name)
{
    return Service<ProgramResources>::installed() &&
           Service<ProgramResources>::get().find(name, ResourceType::RcData).has_value();
}
}

std::string AnimationSet::companionName(const std::string& name)
{
    // Only the file name itself counts, so that a folder called "x.anim" cannot be mistaken for it.
    const std::size_t folderEnd = name.find_last_of("/\\");
    const std::size_t fileStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    // The search starts after the last slash or backslash: "x.anim/walk.ani" gives
    // "x.anim/walk_a.ani".
    const std::size_t extension = name.find(".ani", fileStart);
    if (extension == std::string::npos)
    {
        return {};
    }
    std::string companion = name;
    companion.replace(extension, 4, "_a.ani");
    return companion;
}

bool AnimationSet::load(const ResourceSource& source, const ResourceName& name)
{
    ResourceStream colours;
    if (!source.open(name, colours))
    {
        return false;
    }
    ResourceStream alphas;
    std::uint32_t alphaCount = 0;
    // A name found among the program's own resources gets no companion lookup, so its frames load
    // without alpha.
    if (!isProgramResource(name))
    {
        const std::string companion = companionName(name.text());
        if (!companion.empty() && source.open(companion, alphas))
        {
            alphaCount = alphas.readU16BE();
        }
    }
    clear();
    const std::uint32_t count = colours.readU16BE();
    frames.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        auto image = std::make_unique<Image32>();
        const std::uint32_t frameStart = colours.cursor();
        // With 10 colour frames and 4 alpha frames, only frames 0 to 3 take alpha.
        const bool decoded = i < alphaCount ? image->loadFrameWithAlpha(colours, alphas) : image->loadFrame(colours);
        // A colour frame that does not decode leaves the cursor where it was, so every frame after
        // it fails the same way.
        if (colours.cursor() == frameStart)
        {
            // If frame 3 of 10 stops the cursor, 7 placeholders keep the count at 10.
            appendPlaceholders(count - i);
            break;
        }
        if (!decoded)
        {
            ++undecoded;
        }
        append(std::move(image));
    }
    return true;
}

// Destroys the owned images, so pointers got earlier from frameAt or current must not be used
// afterwards. The placeholder stays for the next load.
void AnimationSet::clear()
{
    frames.clear();
    owned.clear();
    selected = nullptr;
    undecoded = 0;
}

void AnimationSet::append(std::unique_ptr<Image32> image)
{
    if (!image)
    {
        return;
    }
    image->buildCollisionMasks();
    image->buildSpans();
    // Each append moves the selection, so after a load the last frame is selected, not the first.
    selected = image.get();
    frames.push_back(image.get());
    owned.push_back(std::move(image));
}

void AnimationSet::appendPlaceholders(std::uint32_t count)
{
    if (!placeholder)
    {
        placeholder = std::make_unique<Image32>();
        placeholder->buildCollisionMasks();
        placeholder->buildSpans();
    }
    undecoded += static_cast<std::int32_t>(count);
    selected = placeholder.get();
    frames.insert(frames.end(), count, placeholder.get());
}

Image32* AnimationSet::frameAt(std::int32_t index) const
{
    if (frames.empty())
    {
        return nullptr;
    }
    // The cast wraps negatives too: in a set of 10, -1 becomes 65535 and gives frame 0, while
    // 65538 gives frame 2.
    const std::size_t wrapped = static_cast<std::uint16_t>(index);
    return frames[wrapped < frames.size() ? wrapped : 0];
}

void AnimationSet::select(std::int32_t index)
{
    if (!frames.empty())
    {
        selected = frameAt(index);
    }
}

void AnimationSet::drawCurrent(std::int32_t x, std::int32_t y) const
{
    if (selected != nullptr)
    {
        FrameBuffer::instance().drawImage(*selected, x, y);
    }
}

void AnimationSet::drawFrame(std::int32_t x, std::int32_t y, std::int32_t index)
{
    select(index);
    drawCurrent(x, y);
}
