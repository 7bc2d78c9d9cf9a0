#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Image32.h"
#include "platform/ResourceName.h"

class ResourceSource;

// The frames of one RLE animation file as ready-to-draw images, with alpha from the file's
// "_a.ani" companion where it exists. Shared, not owned, by the objects that show it.
class AnimationSet
{
public:
    AnimationSet() = default;
    virtual ~AnimationSet() = default;
    AnimationSet(const AnimationSet&) = delete;
    AnimationSet& operator=(const AnimationSet&) = delete;

    // Replaces the frames with those of the file, and its companion, from source; false, with
    // nothing changed, only when the file cannot be opened. A frame that does not decode still
    // takes its place (16 x 16, transparent), so that frame indices stay those of the file.
    bool load(const ResourceSource& source, const ResourceName& name);
    void clear();
    // Takes the image, prepares it for drawing and collision, adds it at the end and selects it.
    void append(std::unique_ptr<Image32> image);

    std::int32_t frameCount() const { return static_cast<std::int32_t>(frames.size()); }
    // The index is taken modulo 65536; one not below frameCount selects frame 0.
    void select(std::int32_t index);
    Image32* frameAt(std::int32_t index) const;
    Image32* current() const { return selected; }

    // Draws the selected frame into the frame buffer with its top-left corner at (x, y).
    void drawCurrent(std::int32_t x, std::int32_t y) const;
    void drawFrame(std::int32_t x, std::int32_t y, std::int32_t index);

    // How many frames of the last load did not decode and stand in as placeholders.
    std::int32_t undecodedFrames() const { return undecoded; }

    // The companion holding a file's alpha frames: the first ".ani" of the file name becomes
    // "_a.ani". Empty when the file name has no ".ani".
    static std::string companionName(const std::string& name);

private:
    // Adds count stand-ins for frames that do not decode. Every such frame of the set is the one
    // shared 16 x 16 transparent image, so that a file claiming thousands of frames it does not
    // hold costs a pointer per frame.
    void appendPlaceholders(std::uint32_t count);

    Image32* selected = nullptr;
    std::int32_t undecoded = 0;
    std::vector<Image32*> frames;
    std::vector<std::unique_ptr<Image32>> owned;
    std::unique_ptr<Image32> placeholder;
};
