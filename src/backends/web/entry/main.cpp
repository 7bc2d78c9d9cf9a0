#include <cstring>
#include <string>

#include "app/Program.h"
#include "backends/web/WebPage.h"
#include "backends/web/WebPlatform.h"

// The page starts the program with "--replay FILE" when its address names a replay, which it has
// fetched into the program's file system; the program then shows that game as the desktop
// programs do.
int main(int argc, char** argv)
{
    const bool watching = argc == 3 && std::strcmp(argv[1], "--replay") == 0;
    int status = 0;
    std::string refusal;
    {
        WebPlatform platform;
        status = watching ? runProgramWatching(argv[2], refusal) : runProgram();
    }
    if (!refusal.empty())
        webPage::replayRefused(refusal);
    else
        webPage::programEnded();
    return status;
}
