#pragma once
// The audio engine through SDL_mixer: background music (one track, looping or
// once, kept loaded when stopped) and effects on mixer channels, each with its
// gain and pan under the effects volume. Volumes are 0..1; larger values are
// full volume, smaller ones silence.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioEngine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioEngine : public AudioEngine {
public:
    // Null, with the reason in error, when no audio device can be opened.
    static std::unique_ptr<SdlAudioEngine> create(std::string* error = nullptr);
    ~SdlAudioEngine() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    // The mixer volume (0..128) a 0..1 volume and gain come to.
    static int mixerVolume(float volume, float gain = 1.0f);

private:
    SdlAudioEngine() = default;
    std::string resolve(const std::string& file) const;
    Mix_Chunk* chunk(const std::string& path);
    // One line on stderr per file; reason null: the mixer's last error.
    void reportOnce(const std::string& what, const char* reason = nullptr);

    struct Playing {
        unsigned id = 0;
        float gain = 1;
    };
    _Mix_Music* _music = nullptr;
    std::string _musicPath;
    bool _musicPlaying = false;  // started and not stopped (paused counts as playing)
    float _musicVolume = 1, _effectsVolume = 1;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // null: could not load
    std::vector<Playing> _channels;                       // by mixer channel
    unsigned _nextId = 1;
    std::vector<std::string> _reported;
};

}  // namespace engine
