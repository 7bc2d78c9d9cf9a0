#pragma once

// SDL for as long as the Linux program runs. SDL serves the sound and the game controllers, each
// of which starts the subsystem it needs; SDL as a whole, its hints included, goes when this
// object does, after all of them. Constructed before any of SDL's users.
class SdlLibrary
{
public:
    SdlLibrary();
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
};
