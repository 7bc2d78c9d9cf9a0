target_link_libraries(test_win32 PRIVATE sandolin_win32 ws2_32)
# The program's dialogs, built by the system from the program's own resource script.
add_dependencies(test_win32 sandolin)
target_sources(test_win32 PRIVATE "${CMAKE_BINARY_DIR}/src/backends/win32/sandolin.rc")
