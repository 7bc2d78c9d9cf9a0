# The fixtures write dialog answers as sim script lines. The Windows build takes only that parser,
# since the rest of sandolin-sim needs the Linux layer.
if(WIN32)
  target_sources(test_ui PRIVATE "${PROJECT_SOURCE_DIR}/tools/sim/SimAnswerLine.cpp")
  target_include_directories(test_ui PRIVATE "${PROJECT_SOURCE_DIR}/tools/sim")
else()
  target_link_libraries(test_ui PRIVATE sandolin_sim)
endif()
