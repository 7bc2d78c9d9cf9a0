// sandolin.exe: the game on the Win32 platform.

#include <windows.h>

#include "app/Program.h"
#include "backends/win32/Win32Platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Win32Platform platform(instance);
    return runProgram();
}
