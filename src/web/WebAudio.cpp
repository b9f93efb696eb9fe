/*
 * Passes each audio request first to the AudioRecorder base and then to the page, as one tb_audio
 * call whose op text names the action. The base goes first because the volumes and effect ids sent
 * to the page come from it. Arguments an op has no use for go as empty text or zero.
 */
#include "web/WebAudio.h"

#include <emscripten.h>

#include "engine/FileUtils.h"

EM_JS(void, tb_audio, (const char* op, const char* file, int loop, double volume, int id),
      { Module.tbAudio.call(UTF8ToString(op), UTF8ToString(file), loop != 0, volume, id); });

namespace web {

namespace {

// The game names sounds by their asset path; the page reads the file itself.
std::string fullPath(const std::string& file) { return engine::FileUtils::getInstance()->fullPathForFilename(file); }

}  // namespace

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    AudioRecorder::playBackgroundMusic(file, loop);
    tb_audio("music", fullPath(file).c_str(), loop, getBackgroundMusicVolume(), 0);
}

void WebAudio::stopBackgroundMusic(bool releaseData) {
    AudioRecorder::stopBackgroundMusic(releaseData);
    tb_audio("stopMusic", "", 0, 0, 0);
}

void WebAudio::pauseBackgroundMusic() {
    AudioRecorder::pauseBackgroundMusic();
    tb_audio("pauseMusic", "", 0, 0, 0);
}

void WebAudio::resumeBackgroundMusic() {
    AudioRecorder::resumeBackgroundMusic();
    tb_audio("resumeMusic", "", 0, 0, 0);
}

void WebAudio::setBackgroundMusicVolume(float volume) {
    AudioRecorder::setBackgroundMusicVolume(volume);
    // Reads the volume back from the recorder, so the page gets the value the recorder holds
    // rather than the raw argument.
    tb_audio("musicVolume", "", 0, getBackgroundMusicVolume(), 0);
}

unsigned WebAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = AudioRecorder::playEffect(file, loop, pitch, pan, gain);
    // An id of 0 sends nothing to the page. The recorder's id goes along so that stopEffect can
    // later name the same sound. An effects volume of 0.5 with a gain of 0.8 plays at 0.4.
    if (id != 0) tb_audio("effect", fullPath(file).c_str(), loop, double(getEffectsVolume()) * gain, int(id));
    return id;
}

void WebAudio::stopEffect(unsigned id) {
    AudioRecorder::stopEffect(id);
    tb_audio("stopEffect", "", 0, 0, int(id));
}

void WebAudio::stopAllEffects() {
    AudioRecorder::stopAllEffects();
    tb_audio("stopAllEffects", "", 0, 0, 0);
}

void WebAudio::pauseAllEffects() {
    AudioRecorder::pauseAllEffects();
    tb_audio("pauseAllEffects", "", 0, 0, 0);
}

void WebAudio::resumeAllEffects() {
    AudioRecorder::resumeAllEffects();
    tb_audio("resumeAllEffects", "", 0, 0, 0);
}

void WebAudio::setEffectsVolume(float volume) {
    AudioRecorder::setEffectsVolume(volume);
    tb_audio("effectsVolume", "", 0, getEffectsVolume(), 0);
}

}  // namespace web
