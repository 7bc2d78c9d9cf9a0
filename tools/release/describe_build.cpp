// Prints the known builds line of a released program file, "VERSION INTEGRITY LENGTH NAME", with
// the integrity value and length the game computes of its own file, for the list the score
// server package carries. tools/release.sh builds it from the game's own sources.
//
// usage: describe-build VERSION FILE NAME
#include <cstdio>
#include <string>

#include "online/ProgramFileCheck.h"

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: describe-build VERSION FILE NAME\n");
        return 2;
    }
    const ProgramFileCheck check = ProgramFileCheck::of(argv[2]);
    if (check.length == 0)
    {
        std::fprintf(stderr, "describe-build: cannot read %s, or it is empty\n", argv[2]);
        return 1;
    }
    std::printf("%s %08x %u %s\n", argv[1], static_cast<unsigned>(check.integrity),
                static_cast<unsigned>(check.length), argv[3]);
    return 0;
}
