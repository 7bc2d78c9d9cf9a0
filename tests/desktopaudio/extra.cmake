# The desktop program's music stream on FluidSynth and the ring that feeds its audio callback,
# tested without an audio device: the test renders in place of the device's callback.
target_link_libraries(test_desktopaudio PRIVATE sandolin_linux_desktop)
