// The SDL_mixer audio engine on SDL's dummy audio device, with the built
// sounds: music loops and keeps playing through volume changes, effects play
// on channels under the effects volume, a looping effect stops by its id.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/sdl/SdlAudioEngine.h"

namespace {

TEST(SdlAudio, VolumesMapOntoTheMixerRange) {
    // The sound toggle asks for 100 (on) and 0.001 (effects muted).
    struct Case {
        float volume, gain;
        int mixer;
    };
    const Case cases[] = {{1, 1, 128}, {100, 1, 128}, {0.5f, 1, 64}, {1, 0.5f, 64}, {0.001f, 1, 0},
                          {0, 1, 0},   {-3, 1, 0},    {NAN, 1, 0},   {1, NAN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(engine::SdlAudioEngine::mixerVolume(c.volume, c.gain), c.mixer) << c.volume << " x " << c.gain;
}

class SdlAudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::destroyInstance();
        if (const char* assets = std::getenv("TB_ASSETS"))
            engine::FileUtils::getInstance()->setSearchPaths({std::string(assets) + "/"});
        std::string error;
        audio = engine::SdlAudioEngine::create(&error);
        ASSERT_NE(audio, nullptr) << error;
    }
    void TearDown() override {
        audio.reset();
        engine::FileUtils::destroyInstance();
    }
    static int playingChannels() { return Mix_Playing(-1); }
    // The mixer volume of every channel that is playing (-1 when none plays).
    static int playingVolume() {
        int volume = -1;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) volume = Mix_Volume(ch, -1);
        return volume;
    }
    std::unique_ptr<engine::SdlAudioEngine> audio;
};

TEST_F(SdlAudioDevice, MusicLoopsAndKeepsPlayingWhenSilenced) {
    audio->playBackgroundMusic("Sound/background-music.mp3", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying()) << Mix_GetError();
    audio->setBackgroundMusicVolume(0);  // muted: still playing, silent
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(100);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Sound/background-music.mp3", true);  // kept loaded: plays again
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioDevice, EffectsPlayUnderTheEffectsVolumeAndStopByTheirId) {
    audio->setEffectsVolume(0.001f);  // the muted toggle
    const unsigned click = audio->playEffect("Sound/click.mp3");
    ASSERT_NE(click, 0u) << Mix_GetError();
    EXPECT_EQ(playingVolume(), 0);
    audio->setEffectsVolume(100);  // applies to what already plays
    EXPECT_EQ(playingVolume(), MIX_MAX_VOLUME);

    audio->stopAllEffects();
    const unsigned loop = audio->playEffect("Sound/coin.mp3", true);
    ASSERT_NE(loop, 0u);
    const unsigned other = audio->playEffect("Sound/click.mp3");
    ASSERT_NE(other, loop);
    EXPECT_EQ(playingChannels(), 2);
    audio->stopEffect(loop);
    EXPECT_EQ(playingChannels(), 1);
    audio->stopEffect(loop);  // again: nothing else stops
    EXPECT_EQ(playingChannels(), 1);

    EXPECT_EQ(audio->playEffect("Sound/no-such-sound.mp3"), 0u);
    audio->playBackgroundMusic("Sound/no-such-music.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace

// Opening audio where no sound device works: the libraries underneath print
// their own chatter ("ALSA lib ...", "XDG_RUNTIME_DIR is invalid") on stderr;
// the player should see only the one message the game prints about it.
TEST(SdlAudio, OpeningAudioKeepsTheLibrariesChatterOffStderr) {
    for (const char* driver : {"alsa", "pulseaudio", "pipewire", "disk"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        testing::internal::CaptureStderr();
        std::string error;
        auto audio = engine::SdlAudioEngine::create(&error);
        audio.reset();
        std::fprintf(stderr, "the game's own message\n");  // stderr works again afterwards
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "the game's own message\n")
            << "opening audio (" << (error.empty() ? "it opened" : error) << ") printed";
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}
