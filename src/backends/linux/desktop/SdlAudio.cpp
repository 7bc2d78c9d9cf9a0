/*
 * Plays sound effects over the synthesizer's song through one SDL audio device. A thread started
 * by the constructor opens the device, decodes the effects to the device's rate and then starts
 * playback. From there play() only posts a request number, and SDL's callback picks it up in
 * mix(), which renders the song, adds the current effect and limits the sum.
 */
#include "backends/linux/desktop/SdlAudio.h"

#include <algorithm>
#include <cstring>

#include "audio/SoundEffects.h"
#include "platform/ProgramResources.h"
#include "platform/Service.h"

namespace
{
// The effects are recorded at 11025 and 22050 Hz, and the song needs no more: a lower rate halves
// what the synthesizer costs.
constexpr int wantedRate = 22050;
constexpr int wantedFrames = 512;
// An effect's loudness in the mix: together with the song it stays below full scale.
constexpr float effectGain = 0.35f;
// The mix never reaches full scale, whatever the synthesizer does.
constexpr float ceiling = 0.98f;
constexpr int effectIds[] = {effect::shatter, effect::slide, effect::jingle, effect::fizz};

// Effect requests carry the resource id in the low 16 bits and a serial number above.
constexpr std::uint64_t idMask = 0xFFFF;
}

SdlAudio::SdlAudio() : synth(static_cast<SynthStream::DeviceLock&>(*this))
{
    opening = std::thread([this] {
        openDevice();
        // What SDL keeps for this thread (its error text) goes with it.
        SDL_TLSCleanup();
    });
}

SdlAudio::~SdlAudio()
{
    // The join comes first because the opening thread may still be about to set device. Closing
    // the device then ends the callbacks before the members they use are destroyed.
    opening.join();
    if (device != 0)
        SDL_CloseAudioDevice(device);
}

void SdlAudio::openDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        synth.deviceOpened(0);
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = wantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = wantedFrames;
    wanted.callback = callback;
    wanted.userdata = this;
    // Only the rate may differ from the request, so the callback can count on stereo floats, while
    // everything that depends on the rate must use format.freq.
    const SDL_AudioDeviceID opened =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &format, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (opened == 0)
    {
        synth.deviceOpened(0);
        return;
    }
    // A newly opened device is paused, so no callback reads effects while this fills it.
    decodeEffects();
    device = opened;
    synth.deviceOpened(format.freq);
    // Set after the effects are complete, since play() looks into the map once it sees this flag.
    ready = true;
    SDL_PauseAudioDevice(opened, 0);
}

// Each WAVE resource as the device plays it; one SDL cannot decode stays silent.
void SdlAudio::decodeEffects()
{
    if (!Service<ProgramResources>::installed())
        return;
    for (int id : effectIds)
    {
        const std::optional<ResourceBytes> bytes =
            Service<ProgramResources>::get().find(ResourceName(id), ResourceType::Wave);
        if (!bytes)
            continue;
        SDL_AudioSpec source{};
        Uint8* samples = nullptr;
        Uint32 length = 0;
        // The 1 makes SDL close the memory stream itself, also when loading fails.
        if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes->data, static_cast<int>(bytes->size)), 1, &source, &samples,
                           &length) == nullptr)
            continue;
        SDL_AudioCVT conversion;
        if (SDL_BuildAudioCVT(&conversion, source.format, source.channels, source.freq, AUDIO_F32SYS, 2, format.freq) >=
            0)
        {
            // SDL converts in place, so the buffer needs room for the largest stage. For example,
            // 1000 bytes of 8-bit mono at 11025 Hz become 16000 bytes, or 4000 floats, at 22050 Hz
            // stereo.
            std::vector<Uint8> work(static_cast<std::size_t>(length) *
                                    static_cast<std::size_t>(std::max(1, conversion.len_mult)));
            std::memcpy(work.data(), samples, length);
            conversion.buf = work.data();
            conversion.len = static_cast<int>(length);
            if (conversion.needed == 0 || SDL_ConvertAudio(&conversion) == 0)
            {
                // Without a conversion len_cvt is not filled in, and the loaded length is already
                // the result.
                const int bytesOut = conversion.needed == 0 ? static_cast<int>(length) : conversion.len_cvt;
                std::vector<float> converted(static_cast<std::size_t>(bytesOut) / sizeof(float));
                std::memcpy(converted.data(), work.data(), converted.size() * sizeof(float));
                effects[id] = std::move(converted);
            }
        }
        SDL_FreeWAV(samples);
    }
}

void SdlAudio::play(int resourceId)
{
    if (!ready || !effects.contains(resourceId))
        return;
    // The new serial makes a repeat of the same effect a different value: id 5 gives 0x10005, then
    // 0x20005. Of several requests between two callbacks, the last one is heard.
    const std::uint64_t serial = (effectRequest.load() >> 16) + 1;
    effectRequest.store((serial << 16) | static_cast<std::uint64_t>(resourceId & idMask));
}

void SdlAudio::callback(void* self, Uint8* stream, int length)
{
    auto* audio = static_cast<SdlAudio*>(self);
    std::memset(stream, 0, static_cast<std::size_t>(length));
    // A stereo frame is 8 bytes, so 4096 bytes are 512 frames.
    audio->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

void SdlAudio::mix(float* out, int frames)
{
    bool sounded = synth.render(out, frames);

    const std::uint64_t request = effectRequest.load();
    // One effect sounds at a time: a new request cuts off the current one and starts from the
    // beginning. The pointer into effects stays valid because the map no longer changes once the
    // device runs.
    if (request != voiceRequest)
    {
        voiceRequest = request;
        auto found = effects.find(static_cast<int>(request & idMask));
        voice = found != effects.end() ? &found->second : nullptr;
        voicePosition = 0;
    }
    if (voice != nullptr)
    {
        // Counted in floats, two per frame. With 600 left and room for 1024, the last 600 are
        // added and the voice ends.
        const std::size_t samples = std::min(voice->size() - voicePosition, static_cast<std::size_t>(frames) * 2);
        for (std::size_t i = 0; i < samples; ++i)
            out[i] += effectGain * (*voice)[voicePosition + i];
        voicePosition += samples;
        if (voicePosition >= voice->size())
            voice = nullptr;
        sounded = true;
    }
    if (!sounded)
        return;
    // A song sample of 0.8 plus a full-scale effect at 0.35 makes 1.15, which is cut to 0.98.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -ceiling, ceiling);
}
