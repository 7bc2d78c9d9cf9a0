#include <gtk/gtk.h>

#include <cstdio>

#include "app/Program.h"
#include "backends/linux/desktop/LinuxPlatform.h"

int main(int argc, char** argv)
{
    // Nothing is read or written before the display is known to be there.
    if (!gtk_init_check(&argc, &argv))
    {
        std::fprintf(stderr, "sandolin: cannot open the display; start it from a desktop session (DISPLAY)\n");
        return 1;
    }
    LinuxPlatform platform;
    return runProgram();
}
