#pragma once

#include <string>

// The player's two sound switches and every start of music and effects. The sound switch
// gates all playback; the music switch is only remembered (the settings dialog flips both
// together). One instance for the whole run, never deleted.
class SoundGame final {
  public:
    static SoundGame* getInstance();
    // Forgets the instance so that the next getInstance() reads the store again (tests).
    static void destroyInstance();

    bool isSoundOn() const { return soundOn; }
    bool isMusicOn() const { return musicOn; }
    void setSoundOn(bool on);
    void setMusicOn(bool on);

    // Plays nothing while the sound switch is off; music already playing is left alone.
    virtual void playBackgroundMusic(const std::string& file, bool loop);
    // The engine's effect id, or -1 (all bits set) when the sound switch is off.
    virtual unsigned int playEffect(const std::string& file, bool loop = false);

    static constexpr unsigned int kNoEffect = static_cast<unsigned int>(-1);

  private:
    SoundGame();
    ~SoundGame() = default;

    bool soundOn;
    bool musicOn;
};
