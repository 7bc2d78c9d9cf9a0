# The commands of sandolin-inspect are tested through their entry function, built in here so that
# the tests do not depend on the tools being configured. sandolin-inspect is a Linux tool.
if(WIN32)
  return()
endif()
find_package(PNG REQUIRED)
target_sources(test_resources PRIVATE "${PROJECT_SOURCE_DIR}/tools/inspect/InspectCommands.cpp"
                                      "${PROJECT_SOURCE_DIR}/tools/png/PngWriter.cpp")
target_include_directories(test_resources PRIVATE "${PROJECT_SOURCE_DIR}/tools/inspect" "${PROJECT_SOURCE_DIR}/tools/png")
target_link_libraries(test_resources PRIVATE PNG::PNG)
