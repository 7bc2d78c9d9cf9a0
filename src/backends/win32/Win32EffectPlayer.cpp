/*
 * Plays a WAVE resource, named by its number, from the running executable.
 */
#include "backends/win32/Win32EffectPlayer.h"

#include <windows.h>
#include <mmsystem.h>

void Win32EffectPlayer::play(int resourceId)
{
    PlaySoundA(MAKEINTRESOURCEA(resourceId), GetModuleHandleA(nullptr), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}
