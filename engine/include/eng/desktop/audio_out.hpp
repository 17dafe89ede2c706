#pragma once
// Sound through SDL_mixer: one channel per source for its main voice, a shared
// pool for one-shots. Without an audio device every call does nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/sound.hpp"

struct Mix_Chunk;

namespace eng {

class AudioOut {
 public:
  AudioOut();  // opens the default device, quietly giving up when there is none
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  bool ready() const { return ready_; }
  void handle(const SoundEvent& event, const SoundClip* clip);
  bool playing(const std::string& source) const;
  // Every channel silent, or back to its own loudness.
  void mute(bool on);
  bool muted() const { return muted_; }

 private:
  struct Chunk {
    std::string name;
    const float* data = nullptr;
    std::size_t count = 0;
    int rate = 0;
    std::vector<unsigned char> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* chunk_for(const SoundClip& clip);
  void release(Chunk& c);
  int channel_for(const std::string& source);
  int play_once(Mix_Chunk* chunk);

  bool ready_ = false;
  bool muted_ = false;
  int freq_ = 0, channels_ = 0;
  unsigned short format_ = 0;
  int pool_ = 16;  // one-shot channels after the source channels
  std::map<const SoundClip*, std::unique_ptr<Chunk>> chunks_;
  std::map<std::string, int> sources_;
};

}  // namespace eng
