/*
 * Plays one background track and short effects through SDL_mixer, calling it by way of the
 * function pointers that mix() looks up. create() opens the device, and the destructor stops and
 * frees every sound before closing it. File names go through resolve() first, and the resolved
 * path is the key for the loaded track and for the effect cache. Each mixer channel has an entry
 * in _channels with the id and gain of the effect last started there, which is how stopEffect()
 * and setEffectsVolume() find a sound again.
 */
#include "engine/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "engine/FileUtils.h"
#include "engine/sdl/QuietStderr.h"

namespace engine {

namespace {
constexpr int kChannels = 16;

// SDL_mixer and the decoders it pulls in (some thirty libraries) are loaded
// when a window first asks for sound, not at every start of the program:
// screenshots, scripts and the sim never play a sound.
struct Mixer {
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_SetPanning) SetPanning = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    bool loaded = false;
};

// The static is filled by the first call alone, so a failed load is not tried again. The library
// is never unloaded here, which keeps the pointers valid until the program ends.
const Mixer& mix() {
    static const Mixer mixer = [] {
        Mixer m;
        void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!library) return m;
        bool all = true;
        const auto load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(library, name));
            all = all && fn;
        };
        load(m.AllocateChannels, "Mix_AllocateChannels");
        load(m.CloseAudio, "Mix_CloseAudio");
        load(m.FreeChunk, "Mix_FreeChunk");
        load(m.FreeMusic, "Mix_FreeMusic");
        load(m.GetChunk, "Mix_GetChunk");
        load(m.HaltChannel, "Mix_HaltChannel");
        load(m.HaltMusic, "Mix_HaltMusic");
        load(m.Init, "Mix_Init");
        load(m.LoadMUS, "Mix_LoadMUS");
        load(m.LoadWAV_RW, "Mix_LoadWAV_RW");
        load(m.OpenAudio, "Mix_OpenAudio");
        load(m.Pause, "Mix_Pause");
        load(m.PauseMusic, "Mix_PauseMusic");
        load(m.PlayChannelTimed, "Mix_PlayChannelTimed");
        load(m.PlayMusic, "Mix_PlayMusic");
        load(m.PlayingMusic, "Mix_PlayingMusic");
        load(m.Quit, "Mix_Quit");
        load(m.Resume, "Mix_Resume");
        load(m.ResumeMusic, "Mix_ResumeMusic");
        load(m.SetPanning, "Mix_SetPanning");
        load(m.Volume, "Mix_Volume");
        load(m.VolumeMusic, "Mix_VolumeMusic");
        m.loaded = all;
        return m;
    }();
    return mixer;
}
}  // namespace

// Both factors are clamped before they are multiplied, so a gain above 1 cannot lift a lowered
// volume: volume 0.5 and gain 2 give 0.5 x 1 x 128 = 64. NaN passes through a clamp, so non-finite
// input is turned into silence first.
int SdlAudioEngine::mixerVolume(float volume, float gain) {
    if (!std::isfinite(volume) || !std::isfinite(gain)) return 0;
    const float v = std::clamp(volume, 0.f, 1.f) * std::clamp(gain, 0.f, 1.f);
    return int(std::lround(v * MIX_MAX_VOLUME));
}

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::create(std::string* error) {
    // The sound libraries' own complaints while a device is tried stay off the
    // terminal; a failure comes back in `error`, for the caller's one message.
    QuietStderr quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    mix().Init(MIX_INIT_MP3);
    // 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms of sound; a smaller buffer
    // would start effects sooner but risk gaps.
    if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix().AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioEngine> audio(new SdlAudioEngine());
    audio->_channels.assign(kChannels, Playing{});
    mix().VolumeMusic(mixerVolume(1));
    return audio;
}

SdlAudioEngine::~SdlAudioEngine() {
    // Everything is halted and freed before the device closes, and before Quit drops the decoders
    // that loaded music still relies on.
    mix().HaltChannel(-1);
    mix().HaltMusic();
    if (_music) mix().FreeMusic(_music);
    for (auto& [path, c] : _chunks)
        if (c) mix().FreeChunk(c);
    mix().CloseAudio();
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::reportOnce(const std::string& what, const char* reason) {
    if (std::find(_reported.begin(), _reported.end(), what) != _reported.end()) return;
    _reported.push_back(what);
    std::fprintf(stderr, "tapbattle: cannot play '%s': %s\n", what.c_str(), reason ? reason : SDL_GetError());
}

std::string SdlAudioEngine::resolve(const std::string& file) const {
    return FileUtils::getInstance()->fullPathForFilename(file);
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& file) {
    const std::string path = resolve(file);
    if (path.empty()) {
        reportOnce(file, "no such file");
        return;
    }
    if (_music && path == _musicPath) return;
    // The new track is loaded before the old one is let go, so a file that fails to load leaves
    // the current music playing.
    Mix_Music* music = mix().LoadMUS(path.c_str());
    if (!music) {
        reportOnce(file);
        return;
    }
    if (_music) {
        mix().HaltMusic();
        mix().FreeMusic(_music);
        _musicPlaying = false;
    }
    _music = music;
    _musicPath = path;
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    preloadBackgroundMusic(file);
    const std::string path = resolve(file);
    // Preloading may have failed and left an earlier track in _music; comparing paths keeps that
    // one from being started in place of the requested file.
    if (!_music || path != _musicPath) return;
    // For music the count is how often the track plays, so once is 1; for effects it is the number
    // of extra repeats, so once is 0.
    if (mix().PlayMusic(_music, loop ? -1 : 1) != 0) {
        reportOnce(file);
        return;
    }
    mix().VolumeMusic(mixerVolume(_musicVolume));
    _musicPlaying = true;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    mix().HaltMusic();
    _musicPlaying = false;
    if (releaseData && _music) {
        mix().FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
}

void SdlAudioEngine::pauseBackgroundMusic() { mix().PauseMusic(); }
void SdlAudioEngine::resumeBackgroundMusic() { mix().ResumeMusic(); }

// A track played once ends without any call to this class, so the flag alone would stay true; the
// mixer is asked as well.
bool SdlAudioEngine::isBackgroundMusicPlaying() const { return _musicPlaying && mix().PlayingMusic() != 0; }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::isfinite(volume) ? volume : 0;
    mix().VolumeMusic(mixerVolume(_musicVolume));
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    // The 1 hands the opened file to the mixer, which closes it whether or not loading works. A
    // null result is cached too, so a broken file is not read again on every play.
    Mix_Chunk* c = mix().LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    _chunks.emplace(path, c);
    return c;
}

void SdlAudioEngine::preloadEffect(const std::string& file) {
    const std::string path = resolve(file);
    if (path.empty()) reportOnce(file, "no such file");
    else if (!chunk(path)) reportOnce(file);
}

void SdlAudioEngine::unloadEffect(const std::string& file) {
    const std::string path = resolve(file);
    // An empty path finds nothing, as chunk() is called only with resolved paths. Erasing a failed
    // entry lets the next use try the file again.
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    if (it->second) {
        // A chunk must not be freed while a channel still plays it.
        for (int ch = 0; ch < int(_channels.size()); ++ch)
            if (mix().GetChunk(ch) == it->second) mix().HaltChannel(ch);
        mix().FreeChunk(it->second);
    }
    _chunks.erase(it);
}

unsigned SdlAudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // the mixer plays at the file's own rate
    const std::string path = resolve(file);
    Mix_Chunk* c = path.empty() ? nullptr : chunk(path);
    if (!c) {
        reportOnce(file, path.empty() ? "no such file" : nullptr);
        return 0;
    }
    const int ch = mix().PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
    if (ch < 0 || ch >= int(_channels.size())) return 0;  // every channel busy: the effect is dropped
    const float g = std::isfinite(gain) ? gain : 1;
    // The channel still has the volume of whatever it played before, and its number is known only
    // after the start, so the volume is set here on every play.
    mix().Volume(ch, mixerVolume(_effectsVolume, g));
    // pan -1 (left) .. 1 (right)
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0;
    // The two sides add up to 255: pan 0 gives right 128 and left 127, pan 1 gives right 255 and
    // left 0.
    const int right = int(std::lround((p + 1) * 127.5f));
    mix().SetPanning(ch, Uint8(255 - right), Uint8(right));
    _channels[ch] = Playing{_nextId, g};
    unsigned id = _nextId++;
    // 0 means that no effect was played, so the counter skips it when it wraps round.
    if (_nextId == 0) _nextId = 1;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (id == 0) return;
    for (int ch = 0; ch < int(_channels.size()); ++ch)
        if (_channels[ch].id == id) {
            // A finished effect leaves its id behind, so this may halt a channel that is already
            // idle, which does nothing. Once the channel is reused the old id is overwritten and
            // matches no entry.
            mix().HaltChannel(ch);
            _channels[ch] = Playing{};
        }
}

void SdlAudioEngine::stopAllEffects() {
    mix().HaltChannel(-1);
    std::fill(_channels.begin(), _channels.end(), Playing{});
}

void SdlAudioEngine::pauseAllEffects() { mix().Pause(-1); }
void SdlAudioEngine::resumeAllEffects() { mix().Resume(-1); }

void SdlAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::isfinite(volume) ? volume : 0;
    for (int ch = 0; ch < int(_channels.size()); ++ch)
        mix().Volume(ch, mixerVolume(_effectsVolume, _channels[ch].gain));
}

}  // namespace engine
