# The browser build with Debian's emscripten: its own CMake toolchain, plus what that package
# needs here. Its linker runs node scripts that find acorn only through NODE_PATH (at -O1 and
# above), so every link goes through env with that path set.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# The compositor's SSE2 path, which emscripten carries over to WebAssembly's 128-bit SIMD (every
# browser that plays the game has it); the scalar path is several times slower.
set(CMAKE_C_FLAGS_INIT "-msimd128 -msse2")
set(CMAKE_CXX_FLAGS_INIT "-msimd128 -msse2")
