#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "backends/linux/desktop/SynthStream.h"
#include "platform/EffectPlayer.h"

// The program's one audio output, SDL2's audio subsystem alone: one device and one callback that
// mixes the effect voice with the music. The four effects are decoded from the embedded WAVE
// resources once and converted to the device's format once. Without a device everything stays
// silent and the game goes on.
class SdlAudio : public EffectPlayer, private SynthStream::DeviceLock
{
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool hasDevice() const { return device != 0; }
    // Null without a device.
    MidiStream* music() { return synth.get(); }

    // A new effect replaces the one playing.
    void play(int resourceId) override;

private:
    static void callback(void* self, Uint8* stream, int length);
    void mix(float* out, int frames);
    void decodeEffects();

    void lock() override { SDL_LockAudioDevice(device); }
    void unlock() override { SDL_UnlockAudioDevice(device); }

    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec format{};
    // Interleaved stereo samples at the device's rate, by resource id; never changed once decoded.
    std::map<int, std::vector<float>> effects;
    std::unique_ptr<SynthStream> synth;

    // The effect asked for last, with a serial number so that the same effect can start again.
    std::atomic<std::uint64_t> effectRequest{ 0 };
    // The callback's own voice.
    std::uint64_t voiceRequest = 0;
    const std::vector<float>* voice = nullptr;
    std::size_t voicePosition = 0;
};
