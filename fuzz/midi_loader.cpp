// Feeds arbitrary bytes to the music player as a song and plays whatever it made of them.
#include "audio/MusicPlayer.h"
#include "backends/headless/HeadlessMidiStream.h"
#include "platform/Service.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HeadlessMidiStream stream;
    ScopedService<MidiStream> installed(stream);
    MusicPlayer player;
    player.load(data, size);
    player.play();
    stream.advance(40);
    stream.finishBuffer();
    stream.advance(40);
    player.stop();
    return 0;
}
