#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/Program.h"
#include "backends/linux/desktop/LinuxPlatform.h"

namespace
{
const char usage[] = "usage: sandolin [--replay FILE]\n"
                     "  --replay FILE  shows the recorded game as it was played; Escape ends it\n"
                     "  --help         shows this text\n";
}

int main(int argc, char** argv)
{
    // The help needs no display, so it is answered before GTK looks for one.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    // Nothing is read or written before the display is known to be there.
    if (!gtk_init_check(&argc, &argv))
    {
        std::fprintf(stderr, "sandolin: cannot open the display; start it from a desktop session (DISPLAY)\n");
        return 1;
    }
    const bool watching = argc == 3 && std::strcmp(argv[1], "--replay") == 0;
    if (argc != 1 && !watching)
    {
        std::fputs(usage, stderr);
        return 2;
    }
    LinuxPlatform platform;
    if (!watching)
        return runProgram();
    std::string error;
    const int exitCode = runProgramWatching(argv[2], error);
    if (!error.empty())
        std::fprintf(stderr, "sandolin: %s\n", error.c_str());
    return exitCode;
}
