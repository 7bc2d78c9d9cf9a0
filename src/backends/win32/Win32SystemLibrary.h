#pragma once

#include <windows.h>

// Libraries of the system come only from the system folder: a library of the same name planted
// beside the program, in the current folder or on the search path is never loaded.

// From here on, every library that the process loads by name (the program itself and the system's
// libraries on its behalf) is looked for in the system folder only. Called first thing at start.
void restrictLibrarySearchToSystemFolder();
// The library of that name from the system folder; null when it is not there.
HMODULE loadSystemLibrary(const char* name);
