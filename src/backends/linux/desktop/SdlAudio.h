#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

#include "backends/linux/desktop/SynthStream.h"
#include "platform/EffectPlayer.h"

// The program's one audio output, SDL2's audio subsystem alone: one device and one callback that
// mixes the effect voice with the music. The four effects are decoded from the embedded WAVE
// resources once and converted to the device's format once. The device is opened on a thread of
// its own while the program starts; until then, and without a device at all, everything stays
// silent and the game goes on.
class SdlAudio : public EffectPlayer, private SynthStream::DeviceLock
{
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    MidiStream* music() { return &synth; }

    // A new effect replaces the one playing.
    void play(int resourceId) override;

private:
    static void callback(void* self, Uint8* stream, int length);
    void mix(float* out, int frames);
    void openDevice();
    void decodeEffects();

    void lock() override { SDL_LockAudioDevice(device); }
    void unlock() override { SDL_UnlockAudioDevice(device); }

    SynthStream synth;
    // Set by the opening thread before the device starts; read by the thread that stops the music
    // (to hold the callback off), which may come before or after that.
    std::atomic<SDL_AudioDeviceID> device{0};
    SDL_AudioSpec format{};
    // Interleaved stereo samples at the device's rate, by resource id; never changed once decoded.
    std::map<int, std::vector<float>> effects;
    std::atomic<bool> ready{false};
    std::thread opening;

    // The effect asked for last, with a serial number so that the same effect can start again.
    std::atomic<std::uint64_t> effectRequest{0};
    // The callback's own voice.
    std::uint64_t voiceRequest = 0;
    const std::vector<float>* voice = nullptr;
    std::size_t voicePosition = 0;
};
