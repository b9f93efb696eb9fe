/*
 * Plays one music track and a set of effects through SDL_mixer, after looking each file name up
 * with FileUtils. create() opens the device before an engine exists, and the destructor frees the
 * sounds before closing it. Effects are loaded on first use and cached by resolved path; a started
 * effect gets an id recorded under its mixer channel, which is how stopEffect finds it again. A
 * file that cannot be loaded is reported on stderr once and the call returns without playing it.
 */
#include "engine/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/sdl/QuietStderr.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
}

int SdlAudioEngine::mixerVolume(float volume, float gain) {
    // NaN would pass through clamp and has no meaningful rounding, so non-finite input becomes
    // silence. Otherwise volume 0.5 with gain 0.5 gives 0.25 * 128 = 32.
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
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioEngine> audio(new SdlAudioEngine());
    // One slot per mixer channel, so a channel number from the mixer indexes _channels directly.
    audio->_channels.assign(kChannels, Playing{});
    Mix_VolumeMusic(mixerVolume(1));
    return audio;
}

SdlAudioEngine::~SdlAudioEngine() {
    // Everything is halted and freed while the device is still open; chunks and music must not
    // outlive Mix_CloseAudio.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    for (auto& [path, c] : _chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::reportOnce(const std::string& what, const char* reason) {
    if (std::find(_reported.begin(), _reported.end(), what) != _reported.end()) return;
    _reported.push_back(what);
    std::fprintf(stderr, "tapbattle: cannot play '%s': %s\n", what.c_str(), reason ? reason : Mix_GetError());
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
    // The track already loaded is kept as it is, so asking for it again does not interrupt it.
    if (_music && path == _musicPath) return;
    // The new track is loaded before the old one is let go, so a file that fails to load leaves
    // the old music playing.
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        reportOnce(file);
        return;
    }
    if (_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _musicPlaying = false;
    }
    _music = music;
    _musicPath = path;
}

void SdlAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    preloadBackgroundMusic(file);
    const std::string path = resolve(file);
    // Preloading reports nothing back, so a path that differs from _musicPath is the sign that it
    // failed and that _music is still the previous track.
    if (!_music || path != _musicPath) return;
    // For music the count is the number of plays, so 1 means once; Mix_PlayChannel counts repeats
    // instead, where once is 0. In both, -1 loops without end.
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        reportOnce(file);
        return;
    }
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    _musicPlaying = true;
}

void SdlAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    _musicPlaying = false;
    if (releaseData && _music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
}

void SdlAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }
void SdlAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }

// The flag stays true when a track runs out by itself, so the mixer is asked too; it still counts
// paused music as playing.
bool SdlAudioEngine::isBackgroundMusicPlaying() const { return _musicPlaying && Mix_PlayingMusic() != 0; }

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
    // Kept unclamped, so the getter returns what was set; mixerVolume clamps it on the way to the
    // mixer.
    _musicVolume = std::isfinite(volume) ? volume : 0;
    Mix_VolumeMusic(mixerVolume(_musicVolume));
}

Mix_Chunk* SdlAudioEngine::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    // A failed load is stored as null too, so a bad file is not read from disk again until
    // unloadEffect drops its entry.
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
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    if (it->second) {
        // A chunk must not be freed while a channel still plays it.
        for (int ch = 0; ch < int(_channels.size()); ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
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
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // The upper check keeps ch a valid index into _channels.
    if (ch < 0 || ch >= int(_channels.size())) return 0;  // every channel busy: the effect is dropped
    const float g = std::isfinite(gain) ? gain : 1;
    Mix_Volume(ch, mixerVolume(_effectsVolume, g));
    // pan -1 (left) .. 1 (right)
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0;
    // Maps pan to a share of 255: -1 gives right 0 and left 255, 0 gives 128 and 127, 1 gives 255
    // and 0.
    const int right = int(std::lround((p + 1) * 127.5f));
    Mix_SetPanning(ch, Uint8(255 - right), Uint8(right));
    // Overwrites the slot of whatever effect used this channel before, so an old id no longer
    // matches and cannot stop the new sound. The gain is kept for setEffectsVolume.
    _channels[ch] = Playing{_nextId, g};
    unsigned id = _nextId++;
    // 0 is the return value for "not played", so the counter skips it when it wraps.
    if (_nextId == 0) _nextId = 1;
    return id;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    if (id == 0) return;
    for (int ch = 0; ch < int(_channels.size()); ++ch)
        if (_channels[ch].id == id) {
            Mix_HaltChannel(ch);
            _channels[ch] = Playing{};
        }
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    // Clears the ids as well, so later stopEffect calls with them match nothing.
    std::fill(_channels.begin(), _channels.end(), Playing{});
}

void SdlAudioEngine::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioEngine::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::isfinite(volume) ? volume : 0;
    // Each channel's own gain is applied again, so the balance between running effects holds: at
    // volume 0.5, gains 1 and 0.5 become 64 and 32.
    for (int ch = 0; ch < int(_channels.size()); ++ch) Mix_Volume(ch, mixerVolume(_effectsVolume, _channels[ch].gain));
}

}  // namespace engine
