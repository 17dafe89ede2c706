#pragma once
// The desktop machine: an SDL2 window (or an offscreen surface), SDL_mixer sound,
// PNG captures, the system's web browser and screen saver.
#include <cstdint>
#include <memory>
#include <string>

#include "eng/backend.hpp"

namespace eng {

struct DesktopOptions {
  int width = 540;  // the logical screen, in pixels; the window starts at this size
  int height = 960;
  bool offscreen = false;  // no window: draw into a memory surface (CI, captures)
  std::string title = "Ludo";
  bool vsync = true;
  bool audio = true;       // false: never open an audio device
  std::string assets_dir;  // empty: the folder art_variable names, else the art beside the program
  std::string art_variable = "LUDO_ASSETS_DIR";
  std::string font_family = "DejaVu Sans";  // found through fontconfig, regular and bold
  std::string opener;      // the program that opens web addresses, found on PATH; empty: xdg-open
  bool two_step_blend = true;  // false: turned pictures are left to the renderer (Painter)
};

class DesktopBackend : public Backend {
 public:
  // Throws std::runtime_error when no window or renderer can be made, MissingResource
  // (before any window) when the art or a font cannot be found.
  explicit DesktopBackend(DesktopOptions options = {});
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  Vec2 screen_size() const override;
  void poll(World& world) override;
  bool draws() const override { return true; }
  void draw(const DrawList& list) override;
  void sound(const SoundEvent& event, const SoundClip* clip) override;
  bool capture(const std::string& path) override;
  bool open_address(const std::string& url) override;
  void keep_awake(bool on) override;
  void mute(bool on) override;
  double next_frame() override;

  const DesktopOptions& options() const;
  // Whether the window covers the screen (F11 switches); false offscreen.
  bool full_screen() const;
  // Frames drawn and shown so far (none while the window is minimised or hidden).
  std::uint64_t presented() const;
  bool audio_ready() const;
  // Whether the source's main voice is sounding.
  bool playing(const std::string& source) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
