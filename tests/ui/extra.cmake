# The fixtures write dialog answers as sim script lines.
target_link_libraries(test_ui PRIVATE sandolin_sim)
