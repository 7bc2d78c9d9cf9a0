#include "backends/linux/desktop/SdlLibrary.h"

#include <SDL.h>

SdlLibrary::SdlLibrary()
{
    // The program ends as a desktop program does, not on SDL's signal handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlLibrary::~SdlLibrary()
{
    SDL_Quit();
}
