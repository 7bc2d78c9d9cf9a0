#pragma once

// The ids of the program's resources, written once: the code takes them from here, and the build
// reads the lines of the form "constexpr int NAME = ID; // FILE TYPE" to embed each file under
// resources/ (cmake/EmbedResources.cmake) and to write the Windows resource script. Keep that form.
namespace resourceId
{
// Files under resources/.
constexpr int spriteArchive = 288; // sprites.zip RcData
constexpr int song = 239;          // song.mid RcData
constexpr int shatterEffect = 229; // shatter.wav Wave
constexpr int slideEffect = 230;   // slide.wav Wave
constexpr int jingleEffect = 381;  // jingle.wav Wave
constexpr int fizzEffect = 382;    // fizz.wav Wave
constexpr int largeIcons = 340;    // icon-340.ico IconGroup
constexpr int windowIcon = 341;    // icon-341.ico IconGroup

// Built from the program's menu and dialog data.
constexpr int mainMenu = 128;
constexpr int informationDialog = 129;
constexpr int registrationDialog = 131;
constexpr int yesNoDialog = 135;
constexpr int sendGameDialog = 380;
}
