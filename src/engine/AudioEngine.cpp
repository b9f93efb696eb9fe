/*
 * Holds the installed audio backend and implements the recorder, which plays no sound but turns
 * each request into an Event and tracks the music, volumes and looping effects. Each request
 * updates that state first and records afterwards, so an event shows the values in force after the
 * call.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

namespace engine {

static std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

AudioEngine* AudioEngine::getInstance() {
    if (!instance()) instance() = std::make_unique<AudioRecorder>();
    return instance().get();
}

// Destroys the previous backend, so pointers from an earlier getInstance dangle. After a null
// engine, the next getInstance makes a fresh recorder.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { instance() = std::move(engine); }

static float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void AudioRecorder::playBackgroundMusic(const std::string& file, bool loop) {
    _music = file;
    _musicPlaying = true;
    _musicLoop = loop;
    Event e;
    e.op = "playMusic";
    e.file = file;
    e.loop = loop;
    e.volume = _musicVolume;
    record(e);
}

void AudioRecorder::stopBackgroundMusic(bool releaseData) {
    _musicPlaying = false;
    // Cleared before the event is built, so a releasing stop records an empty file name, and a
    // later resume finds no music to restart.
    if (releaseData) _music.clear();
    Event e;
    e.op = "stopMusic";
    e.file = _music;
    e.volume = _musicVolume;
    record(e);
}

void AudioRecorder::pauseBackgroundMusic() {
    _musicPlaying = false;
    // The values follow Event's field order: op, file, loop, pitch, pan, gain, volume, id.
    // Reordering the struct would silently shift them.
    record({"pauseMusic", _music, _musicLoop, 1, 0, 1, _musicVolume, 0});
}

void AudioRecorder::resumeBackgroundMusic() {
    if (!_music.empty()) _musicPlaying = true;
    record({"resumeMusic", _music, _musicLoop, 1, 0, 1, _musicVolume, 0});
}

void AudioRecorder::setBackgroundMusicVolume(float v) {
    _musicVolume = clamp01(v);
    record({"musicVolume", "", false, 1, 0, 1, _musicVolume, 0});
}

unsigned AudioRecorder::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Ids start at 1, which leaves 0 free for "could not play".
    unsigned id = _nextId++;
    if (loop) _looping.push_back({id, file});
    record({"playEffect", file, loop, pitch, pan, gain, _effectsVolume, id});
    return id;
}

void AudioRecorder::stopEffect(unsigned id) {
    // An unknown or non-looping id removes nothing, but the request is still recorded.
    _looping.erase(std::remove_if(_looping.begin(), _looping.end(), [id](const Looping& l) { return l.id == id; }),
                   _looping.end());
    record({"stopEffect", "", false, 1, 0, 1, _effectsVolume, id});
}

void AudioRecorder::stopAllEffects() {
    _looping.clear();
    record({"stopAllEffects", "", false, 1, 0, 1, _effectsVolume, 0});
}

void AudioRecorder::pauseAllEffects() { record({"pauseAllEffects", "", false, 1, 0, 1, _effectsVolume, 0}); }
void AudioRecorder::resumeAllEffects() { record({"resumeAllEffects", "", false, 1, 0, 1, _effectsVolume, 0}); }

void AudioRecorder::setEffectsVolume(float v) {
    _effectsVolume = clamp01(v);
    record({"effectsVolume", "", false, 1, 0, 1, _effectsVolume, 0});
}

std::vector<std::string> AudioRecorder::loopingEffects() const {
    std::vector<std::string> out;
    for (auto& l : _looping) out.push_back(l.file);
    return out;
}

}  // namespace engine
