#include "eng/desktop/desktop_backend.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "eng/desktop/audio_out.hpp"
#include "eng/desktop/letterbox.hpp"
#include "eng/desktop/painter.hpp"
#include "eng/desktop/resources.hpp"
#include "eng/world.hpp"

#ifndef LUDO_ART_FROM_PROGRAM
#define LUDO_ART_FROM_PROGRAM "../share/ludo/assets"
#endif

extern char** environ;

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define LUDO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUDO_LEAK_CHECKED 1
#endif
#endif

// In a sanitized build the leak check runs at exit, after the sound and video
// libraries that SDL loaded have been unloaded again, and it cannot name them.
// Keeping every loaded library mapped lets the suppression file match them.
void keep_libraries_loaded() {
#ifdef LUDO_LEAK_CHECKED
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& n : names) dlopen(n.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Whether an OpenGL renderer's drawing is done by a software rasteriser (Mesa's llvmpipe,
// softpipe or swrast).
bool gl_is_emulated(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kRendererName = 0x1F01;  // GL_RENDERER
  const unsigned char* name = get ? get(kRendererName) : nullptr;
  if (!name) return false;
  std::string n(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

// Whether this machine has a graphics device that OpenGL could draw with: a kernel
// graphics node, or the device of the NVIDIA driver. Without one, OpenGL is drawn by the processor.
bool has_graphics_device() {
  for (const char* node : {"/dev/dri", "/dev/nvidiactl"})
    if (access(node, F_OK) == 0) return true;
  return false;
}

enum class GlDrawnBy { Device, Processor, Unknown };

// Makes an OpenGL renderer in a child process and reads who draws it. Whatever OpenGL
// loads (Mesa's LLVM, its threads) goes away with the child; this process loads none of it.
GlDrawnBy probe_gl() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return GlDrawnBy::Unknown;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return GlDrawnBy::Unknown;
  }
  if (pid == 0) {
    char verdict = '?';
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL))
        if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED))
          verdict = gl_is_emulated(r) ? 'p' : 'd';
    ssize_t ignored = write(fds[1], &verdict, 1);
    (void)ignored;
    _exit(0);  // no exit handlers: they belong to the parent
  }
  close(fds[1]);
  char verdict = '?';
  pollfd p{fds[0], POLLIN, 0};
  constexpr int kWaitMs = 10000;  // a driver that hangs must not hold the window back for ever
  if (poll(&p, 1, kWaitMs) > 0 && read(fds[0], &verdict, 1) != 1) verdict = '?';
  close(fds[0]);
  if (verdict == '?') kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return verdict == 'p' ? GlDrawnBy::Processor : verdict == 'd' ? GlDrawnBy::Device : GlDrawnBy::Unknown;
}

// The game's keys, by what the key means (the keypad's digits and Enter too).
std::optional<Key> game_key(const SDL_Keysym& k) {
  if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
  switch (k.sym) {
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_m: return Key::M;
    default: break;
  }
  if (k.sym >= SDLK_1 && k.sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (k.sym - SDLK_1));
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9 && (k.mod & KMOD_NUM))
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (k.sym - SDLK_KP_1));
  return std::nullopt;
}

}  // namespace

#if defined(LUDO_LEAK_CHECKED) && defined(LUDO_LSAN_SUPPRESSIONS)
// Every sanitized program that can load those libraries reads the suppression
// file without being told; LSAN_OPTIONS from the environment still comes on top.
extern "C" const char* __lsan_default_options() { return "suppressions=" LUDO_LSAN_SUPPRESSIONS; }
#endif

constexpr int kMinimisedWaitMs = 100;

struct DesktopBackend::Impl {
  DesktopOptions opt;
  Uint32 subsystems = 0;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the offscreen target
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  std::unique_ptr<AudioOut> audio;
  std::optional<DrawList> last;
  Letterbox box;
  Uint64 last_tick = 0;
  std::int64_t due_ns = 0;  // when the next frame is due (CLOCK_MONOTONIC), 0 before the first
  bool minimised = false;  // minimised or hidden: nothing is drawn
  std::uint64_t presented = 0;
  std::vector<pid_t> children;

  FontFiles fonts;

  explicit Impl(DesktopOptions o) : opt(std::move(o)) {}

  ~Impl() {
    keep_libraries_loaded();
    reap();
    painter.reset();
    audio.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (subsystems) SDL_QuitSubSystem(subsystems);
  }

  [[noreturn]] static void fail(const char* what) {
    throw std::runtime_error(std::string("desktop: ") + what + ": " + SDL_GetError());
  }

  void open() {
    if (opt.width <= 0 || opt.height <= 0 || opt.width > 16384 || opt.height > 16384)
      throw std::invalid_argument("desktop: bad screen size");
    // What is missing is told before any window opens.
    if (opt.assets_dir.empty()) opt.assets_dir = find_art(opt.art_variable.c_str(), LUDO_ART_FROM_PROGRAM);
    fonts = find_fonts(opt.font_family);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program handles SIGINT and SIGTERM itself
    if (opt.offscreen) {
      // No video driver is needed: a software renderer draws into a memory surface.
      if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) subsystems |= SDL_INIT_EVENTS;
      surface = SDL_CreateRGBSurfaceWithFormat(0, opt.width, opt.height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!surface) fail("no offscreen surface");
      renderer = SDL_CreateSoftwareRenderer(surface);
      if (!renderer) fail("no offscreen renderer");
    } else {
      // OpenGL drawn by the processor (no graphics card, a virtual display) costs far more than
      // drawing straight into the window's memory, and its libraries and threads stay once
      // loaded: decide before this process loads any of it.
      bool processor = !has_graphics_device() || probe_gl() == GlDrawnBy::Processor;
      // The window's memory shown as such, not through an OpenGL texture.
      if (processor) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("no video");
      subsystems |= SDL_INIT_VIDEO | SDL_INIT_EVENTS;
      if (std::string why = no_screen(); !why.empty()) throw std::runtime_error(why);
      window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width, opt.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window) fail("no window");
      SDL_SetWindowMinimumSize(window, std::max(1, opt.width / 4), std::max(1, opt.height / 4));
      Uint32 flags = SDL_RENDERER_ACCELERATED | (opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      if (!processor) renderer = SDL_CreateRenderer(window, -1, flags);
      if (renderer && gl_is_emulated(renderer)) {
        // The probe could not tell (or was wrong): the software renderer all the same.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      }
      if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer) fail("no renderer");
    }
    if (opt.audio) audio = std::make_unique<AudioOut>();
    painter = std::make_unique<Painter>(renderer, opt.assets_dir, fonts);
    painter->blend_turned_in_two_steps(opt.two_step_blend);
    last_tick = SDL_GetPerformanceCounter();
  }

  // Why SDL found no screen to open a window on, or empty. When no display answers,
  // SDL falls back to drawing nowhere ("offscreen", "dummy"), unless asked for that.
  static std::string no_screen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return {};
    if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked && *asked) return {};
    const char* display = SDL_getenv("DISPLAY");
    std::string where = "DISPLAY is not set";
    if (display && *display) {
      bool plain = std::strlen(display) <= 64;
      for (const char* c = display; plain && *c; ++c) plain = *c > ' ' && *c < 0x7f;
      where = plain ? std::string("no display answers at DISPLAY=") + display : "no display answers at DISPLAY";
    }
    return "could not open a window: " + where + " (--offscreen draws without one)";
  }

  Vec2 drawable() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {opt.width, opt.height};
    return {w, h};
  }

  // Window coordinates (points on a high-density screen) to drawable pixels.
  Vec2 window_to_drawable(int x, int y) const {
    if (!window) return {x, y};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    Vec2 d = drawable();
    Vec2 k{ww > 0 ? d.x / ww : 1.f, wh > 0 ? d.y / wh : 1.f};
    return {(x + 0.5f) * k.x, (y + 0.5f) * k.y};
  }

  Letterbox current_box(const DrawList& list) const {
    Vec2 s = (list.screen.x > 0 && list.screen.y > 0) ? list.screen : Vec2(opt.width, opt.height);
    return Letterbox::fit(s, drawable());
  }

  void render(const DrawList& list) {
    box = current_box(list);
    painter->paint(list, box);
  }

  // Seconds since the last call, at most 0.1.
  double elapsed() {
    Uint64 tick = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(tick - last_tick) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_tick = tick;
    return std::clamp(dt, 0.0, 0.1);
  }

  // Full screen at the desktop's size, or back to the window.
  void toggle_full_screen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void reap() {
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
                   children.end());
  }
};

DesktopBackend::DesktopBackend(DesktopOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  impl_->open();
}

DesktopBackend::~DesktopBackend() = default;

const DesktopOptions& DesktopBackend::options() const { return impl_->opt; }

Vec2 DesktopBackend::screen_size() const { return {impl_->opt.width, impl_->opt.height}; }

void DesktopBackend::poll(World& world) {
  Impl& m = *impl_;
  m.reap();
  if (!(m.subsystems & SDL_INIT_EVENTS)) return;
  Letterbox box = Letterbox::fit(screen_size(), m.drawable());
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
          if (auto p = box.to_screen(m.window_to_drawable(ev.button.x, ev.button.y))) world.press(*p);
        break;
      case SDL_MOUSEBUTTONUP:
        // Released outside the picture still ends the press, on its edge.
        if (ev.button.button == SDL_BUTTON_LEFT)
          world.release(box.to_screen_clamped(m.window_to_drawable(ev.button.x, ev.button.y)));
        break;
      case SDL_MOUSEMOTION:
        world.pointer_moved(box.to_screen(m.window_to_drawable(ev.motion.x, ev.motion.y)));
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
          world.back_key();
        if (!ev.key.repeat && ev.key.keysym.sym == SDLK_F11 && m.window) m.toggle_full_screen();
        if (auto k = game_key(ev.key.keysym)) {
          // Held keys repeat only where repeating means more of the same (moving, scrolling).
          bool repeats = *k != Key::Enter && *k != Key::Space && *k != Key::M && !(*k >= Key::Digit1 && *k <= Key::Digit9);
          if (!ev.key.repeat || repeats) world.key(*k);
        }
        break;
      case SDL_MOUSEWHEEL: {
        float notches = ev.wheel.preciseY;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        world.wheel(notches);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (!m.minimised) world.pause(true);
            m.minimised = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            if (m.minimised) world.pause(false);
            m.minimised = false;
            break;
          case SDL_WINDOWEVENT_LEAVE: world.pointer_moved(std::nullopt); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: world.focus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: world.focus(false); break;
          default: break;
        }
        break;
      case SDL_QUIT: world.device().quit(); break;
      default: break;
    }
  }
}

void DesktopBackend::draw(const DrawList& list) {
  impl_->last = list;
  if (impl_->minimised) return;  // nothing shows: nothing is drawn until the window is back
  impl_->render(list);
  SDL_RenderPresent(impl_->renderer);
  ++impl_->presented;
}

std::uint64_t DesktopBackend::presented() const { return impl_->presented; }

bool DesktopBackend::full_screen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN);
}

void DesktopBackend::sound(const SoundEvent& event, const SoundClip* clip) {
  if (impl_->audio) impl_->audio->handle(event, clip);
}

bool DesktopBackend::audio_ready() const { return impl_->audio && impl_->audio->ready(); }

bool DesktopBackend::playing(const std::string& source) const {
  return impl_->audio && impl_->audio->playing(source);
}

// Draws the last frame again without showing it, and reads the picture area back.
bool DesktopBackend::capture(const std::string& path) {
  Impl& m = *impl_;
  if (!m.last || path.empty()) return false;
  m.render(*m.last);
  Vec2 d = m.drawable();
  int x0 = std::clamp(static_cast<int>(m.box.origin.x), 0, static_cast<int>(d.x));
  int y0 = std::clamp(static_cast<int>(m.box.origin.y), 0, static_cast<int>(d.y));
  int w = std::min(static_cast<int>(std::lround(m.box.screen.x * m.box.scale)), static_cast<int>(d.x) - x0);
  int h = std::min(static_cast<int>(std::lround(m.box.screen.y * m.box.scale)), static_cast<int>(d.y) - y0);
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  SDL_Rect area{x0, y0, w, h};
  if (SDL_RenderReadPixels(m.renderer, &area, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) return false;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(w);
  img.height = static_cast<png_uint_32>(h);
  img.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&img, path.c_str(), 0, rgb.data(), w * 3, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

bool DesktopBackend::open_address(const std::string& url) {
  // The world checks addresses first; this keeps anything that could read as an option out.
  // The address goes to the opener as one argument; no shell sees it.
  if (!Device::safe_address(url)) return false;
  std::string program = impl_->opt.opener.empty() ? std::string("xdg-open") : impl_->opt.opener;
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  impl_->children.push_back(pid);
  return true;
}

void DesktopBackend::mute(bool on) {
  if (impl_->audio) impl_->audio->mute(on);
}

void DesktopBackend::keep_awake(bool on) {
  if (!(impl_->subsystems & SDL_INIT_VIDEO)) return;
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

double DesktopBackend::next_frame() {
  Impl& m = *impl_;
  if (m.opt.offscreen) return 1.0 / 60.0;
  if (m.minimised) {
    // A minimised window wakes for its next event, or a few times a second (a stop
    // signal is seen at a frame boundary); it draws nothing meanwhile.
    SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
    m.due_ns = 0;
    return m.elapsed();
  }
  // Frames are due at fixed steps of 1/60 s and the wait sleeps (never spins) until the
  // next one. A frame that is late by now (vsync has already waited in the present, or
  // the frame took long) starts at once; one more than a frame behind starts the count again.
  constexpr std::int64_t kFrameNs = 1'000'000'000 / 60;
  auto ns = [] {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  std::int64_t now = ns();
  m.due_ns = m.due_ns == 0 ? now + kFrameNs : m.due_ns + kFrameNs;
  if (now - m.due_ns > kFrameNs) m.due_ns = now;
  if (m.due_ns > now) {
    timespec due{static_cast<time_t>(m.due_ns / 1'000'000'000), static_cast<long>(m.due_ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
  }
  return m.elapsed();
}

}  // namespace eng
