#pragma once
// Sound through the browser's audio. It keeps the recorder's account of what
// played (dumps and tests read it) and asks the page to play the files; the
// page holds everything back until the player's first tap, as browsers require.
#include "engine/AudioEngine.h"

namespace web {

class WebAudio : public engine::AudioRecorder {
public:
    void playBackgroundMusic(const std::string& file, bool loop = false) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
};

}  // namespace web
