#pragma once
// Background music and sound effects. The installed backend does the work:
// SDL_mixer in the window, the AudioRecorder headless (tests read what played).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    // The installed backend (an AudioRecorder until another is set).
    static AudioEngine* getInstance();
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& file) { (void)file; }
    virtual void playBackgroundMusic(const std::string& file, bool loop = false) = 0;
    // releaseData false keeps the music loaded for a quick restart.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // 0..1
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) { (void)file; }
    virtual void unloadEffect(const std::string& file) { (void)file; }
    // Returns an id for stopEffect (0 when it could not play).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// Plays nothing; remembers what was asked.
class AudioRecorder : public AudioEngine {
public:
    struct Event {
        std::string op;  // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "musicVolume",
                         // "playEffect", "stopEffect", "stopAllEffects", "effectsVolume", ...
        std::string file;
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        float volume = 1;  // the volume in force for that kind of sound
        unsigned id = 0;
    };
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return _musicPlaying; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }

    const std::vector<Event>& events() const { return _events; }
    void clearEvents() { _events.clear(); }
    const std::string& currentMusic() const { return _music; }
    bool isMusicLooping() const { return _musicLoop; }
    // Effects started with loop that have not been stopped.
    std::vector<std::string> loopingEffects() const;

private:
    void record(Event e) {
        _events.push_back(std::move(e));
        if (_events.size() > 10000) _events.erase(_events.begin(), _events.begin() + 5000);
    }
    std::vector<Event> _events;
    std::string _music;
    bool _musicPlaying = false, _musicLoop = false;
    float _musicVolume = 1, _effectsVolume = 1;
    unsigned _nextId = 1;
    struct Looping {
        unsigned id;
        std::string file;
    };
    std::vector<Looping> _looping;
};

// The engine's usual name for it.
using SimpleAudioEngine = AudioEngine;

}  // namespace engine
