# The desktop tests start the real program under a virtual X server with a window manager,
# and the headless program for the frames it should show.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DESKTOP_TEST_X REQUIRED IMPORTED_TARGET x11 libpng)
target_link_libraries(test_desktop PRIVATE PkgConfig::DESKTOP_TEST_X)
add_dependencies(test_desktop sandolin sandolin-sim)
target_compile_definitions(test_desktop PRIVATE
  SANDOLIN_PROGRAM="$<TARGET_FILE:sandolin>" SANDOLIN_SIM="$<TARGET_FILE:sandolin-sim>")
# Each test starts its own X server on a display of its own and the real program. They run one at
# a time: side by side on loaded cores, weston now and then does not come up for a Wayland test.
# The label lets a run leave them out where another build runs them.
set(extra_test_properties RUN_SERIAL TRUE LABELS desktop)
# Some of them open GTK in the test process itself: in a sanitizer build, what GTK keeps until
# exit is no leak of the program.
list(APPEND extra_test_properties ENVIRONMENT
     "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/desktop/lsan-gtk.supp:print_suppressions=0")

# What cmake --install puts in place for a desktop.
add_test(NAME DesktopInstall.ProgramEntryAndIcons
         COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/desktop/install-check.sh" "${CMAKE_BINARY_DIR}")
set_tests_properties(DesktopInstall.ProgramEntryAndIcons PROPERTIES LABELS desktop)

# The Linux layer's own translations, tested directly.
target_link_libraries(test_desktop PRIVATE sandolin_linux_desktop)

# The program with a virtual game controller that the tests drive through a named pipe; it is a
# program of its own, not part of the test executable.
get_target_property(desktop_test_sources test_desktop SOURCES)
list(FILTER desktop_test_sources EXCLUDE REGEX "/desktop/virtual-pad/")
set_target_properties(test_desktop PROPERTIES SOURCES "${desktop_test_sources}")
add_executable(sandolin-virtual-pad desktop/virtual-pad/main.cpp)
target_link_libraries(sandolin-virtual-pad PRIVATE sandolin_linux_desktop sandolin_app sandolin_resources)
add_dependencies(test_desktop sandolin-virtual-pad)
target_compile_definitions(test_desktop PRIVATE SANDOLIN_VIRTUAL_PAD_PROGRAM="$<TARGET_FILE:sandolin-virtual-pad>")
