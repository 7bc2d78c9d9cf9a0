# The scenario tests drive the program through the same session as sandolin-sim.
target_link_libraries(test_scenario PRIVATE sandolin_sim)
