# The scenario tests drive the program through the same session as sandolin-sim.
target_link_libraries(test_scenario PRIVATE sandolin_sim)
# The scripted game's score is read from a run of the real sandolin-sim (support/ScriptedGame.h).
target_compile_definitions(test_scenario PRIVATE SANDOLIN_SIM_PROGRAM="$<TARGET_FILE:sandolin-sim>")
add_dependencies(test_scenario sandolin-sim)
