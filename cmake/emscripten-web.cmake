# The browser build with Debian's emscripten: its own CMake toolchain, plus what that package
# needs here. Its linker runs node scripts that find acorn only through NODE_PATH (at -O1 and
# above), so every link goes through env with that path set.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
