/*
 * Plays sound events through SDL_mixer, converting clips to the device format and caching the
 * result per clip. Named sources own the low, reserved channels, and one-shots share a pool of
 * pool_ channels above them. handle() is the entry point: it picks a channel, gets the chunk and
 * sets the volume. Without an opened device ready_ is not set, and events are ignored.
 */
#include "eng/desktop/audio_out.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kMaxChannels = 128;
}

AudioOut::AudioOut() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Clips are converted to the format reported here, so failing to read it undoes the whole setup.
  if (Mix_QuerySpec(&freq_, &format_, &channels_) == 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(pool_);
  Mix_ReserveChannels(0);
  ready_ = true;
}

AudioOut::~AudioOut() {
  if (!ready_) return;
  Mix_HaltChannel(-1);
  // Chunks are freed while the mixer is still open, since release() calls into it.
  for (auto& [clip, c] : chunks_) release(*c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The mixer plays straight from c.bytes, so channels using the chunk are halted before it is freed
// and the buffer can change.
void AudioOut::release(Chunk& c) {
  if (!c.chunk) return;
  int n = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch)
    if (Mix_GetChunk(ch) == c.chunk) Mix_HaltChannel(ch);
  Mix_FreeChunk(c.chunk);  // the bytes stay ours
  c.chunk = nullptr;
}

// Converted once per clip; a clip object reused for other samples is converted again.
Mix_Chunk* AudioOut::chunk_for(const SoundClip& clip) {
  auto& slot = chunks_[&clip];
  const std::vector<float>& samples = clip.pcm();
  // The map key is only an address, so name, sample pointer, count and rate must match too. A
  // failed conversion leaves chunk null and is tried again on the next play.
  if (slot && slot->chunk && slot->name == clip.name && slot->data == samples.data() &&
      slot->count == samples.size() && slot->rate == clip.rate)
    return slot->chunk;
  if (slot) release(*slot);
  else slot = std::make_unique<Chunk>();
  Chunk& c = *slot;
  c.name = clip.name;
  c.data = samples.data();
  c.count = samples.size();
  c.rate = clip.rate;
  c.bytes.clear();
  if (samples.empty() || clip.rate < 1000 || clip.rate > 384000) return nullptr;

  std::vector<float> in(samples.size());
  // Non-finite samples become silence and the rest are clamped to -1..1 before conversion.
  std::transform(samples.begin(), samples.end(), in.begin(),
                 [](float s) { return std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f; });
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.rate, format_, static_cast<Uint8>(channels_), freq_);
  if (!stream) return nullptr;
  bool ok = SDL_AudioStreamPut(stream, in.data(), static_cast<int>(in.size() * sizeof(float))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  if (ok) {
    c.bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    int got = c.bytes.empty() ? 0 : SDL_AudioStreamGet(stream, c.bytes.data(), static_cast<int>(c.bytes.size()));
    c.bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  if (c.bytes.empty()) return nullptr;
  // This does not copy the data, so c.bytes must stay untouched until release().
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
  return c.chunk;
}

// Source channels are reserved, so one-shots (channel -1) never take them.
int AudioOut::channel_for(const std::string& source) {
  auto it = sources_.find(source);
  if (it != sources_.end()) return it->second;
  // Sources are not removed here, so the map size is the next free index: with three sources on
  // channels 0 to 2, the fourth gets 3.
  int n = static_cast<int>(sources_.size());
  if (n + pool_ > kMaxChannels) return -1;
  Mix_AllocateChannels(n + 1 + pool_);
  Mix_ReserveChannels(n + 1);
  sources_.emplace(source, n);
  return n;
}

int AudioOut::play_once(Mix_Chunk* chunk) {
  int ch = Mix_PlayChannel(-1, chunk, 0);
  // A negative result means no unreserved channel was free, so the pool grows by 8 and the play is
  // tried once more.
  if (ch >= 0) return ch;
  int n = static_cast<int>(sources_.size());
  if (n + pool_ + 8 > kMaxChannels) return -1;
  pool_ += 8;
  Mix_AllocateChannels(n + pool_);
  return Mix_PlayChannel(-1, chunk, 0);
}

void AudioOut::handle(const SoundEvent& e, const SoundClip* clip) {
  if (!ready_) return;
  // Scales to the mixer's 0..128 range: 0.5 gives 64, and 1.5 is clamped to 128.
  auto loudness = [&] { return static_cast<int>(std::clamp(e.volume, 0.f, 1.f) * MIX_MAX_VOLUME); };
  switch (e.kind) {
    case SoundEvent::Play: {
      int ch = channel_for(e.source);
      if (ch < 0) return;
      Mix_Chunk* chunk = clip ? chunk_for(*clip) : nullptr;
      if (chunk) {
        Mix_Volume(ch, loudness());
        Mix_PlayChannel(ch, chunk, 0);
      } else {
        // A missing or unusable clip still stops what the source was playing.
        Mix_HaltChannel(ch);
      }
      break;
    }
    case SoundEvent::PlayOnce:
      if (Mix_Chunk* chunk = clip ? chunk_for(*clip) : nullptr)
        if (int ch = play_once(chunk); ch >= 0) Mix_Volume(ch, loudness());
      break;
    case SoundEvent::Stop: {
      auto it = sources_.find(e.source);
      if (it != sources_.end()) Mix_HaltChannel(it->second);
      break;
    }
  }
}

bool AudioOut::playing(const std::string& source) const {
  if (!ready_) return false;
  auto it = sources_.find(source);
  return it != sources_.end() && Mix_Playing(it->second) != 0;
}

void AudioOut::mute(bool on) {
  muted_ = on;
  // Only the master volume changes, so sounds keep running and channel volumes survive unmuting.
  if (ready_) Mix_MasterVolume(on ? 0 : MIX_MAX_VOLUME);
}

}  // namespace eng
