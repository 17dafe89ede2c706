/*
 * Runs a share as one routine: it captures the screen into a part file, checks the file, renames
 * it to its final name and hands it to the system's chooser. isProcessing keeps a second share
 * from starting meanwhile, and a local guard clears it when the routine ends. System calls go
 * through a ShareBridge, which keeps the returned objects and deals out numbered handles for them.
 * Failures are logged and shown in the notice label, where a counter stops an old timer from
 * hiding a newer message.
 */
#include "frontend/share.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "eng/share.hpp"
#include "eng/world.hpp"
#include "frontend/notice.hpp"

namespace ludo {

namespace {

constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kPlayer = "eng.app.Player";  // our player class; it holds the running activity

// Keeps the system's objects in values_ and hands out their positions, counted from 1. The
// OsBridge is held by plain pointer and must outlive this object.
class OsShareBridge : public ShareBridge {
 public:
  explicit OsShareBridge(eng::OsBridge& os) : os_(&os) {}

  ShareHandle new_intent() override { return keep(os_->make(kIntent)); }
  ShareHandle intent_field(IntentField f) override {
    const char* name = f == IntentField::ActionSend ? "ACTION_SEND"
                       : f == IntentField::ExtraStream ? "EXTRA_STREAM"
                                                       : "EXTRA_TEXT";
    return keep(os_->static_field(kIntent, name));
  }
  // False means a handle was empty or unknown, and then no system call is made. The other bool
  // methods follow the same rule.
  bool set_action(ShareHandle intent, ShareHandle action) override {
    if (!has(intent) || !has(action)) return false;
    os_->call(at(intent), "setAction", {at(action)});
    return true;
  }
  ShareHandle parse_address(std::string_view address) override {
    return keep(os_->call_static(kUri, "parse", {eng::BridgeValue::str(std::string(address))}));
  }
  bool put_extra(ShareHandle intent, ShareHandle field, ShareHandle value) override {
    if (!has(intent) || !has(field) || !has(value)) return false;
    os_->call(at(intent), "putExtra", {at(field), at(value)});
    return true;
  }
  bool put_extra_text(ShareHandle intent, ShareHandle field, std::string_view text) override {
    if (!has(intent) || !has(field)) return false;
    os_->call(at(intent), "putExtra", {at(field), eng::BridgeValue::str(std::string(text))});
    return true;
  }
  bool set_type(ShareHandle intent, std::string_view type) override {
    if (!has(intent)) return false;
    os_->call(at(intent), "setType", {eng::BridgeValue::str(std::string(type))});
    return true;
  }
  ShareHandle current_activity() override { return keep(os_->static_field(kPlayer, "currentActivity")); }
  ShareHandle create_chooser(ShareHandle intent, std::string_view title) override {
    if (!has(intent)) return {};
    return keep(os_->call_static(kIntent, "createChooser", {at(intent), eng::BridgeValue::str(std::string(title))}));
  }
  bool start_activity(ShareHandle activity, ShareHandle chooser) override {
    if (!has(activity) || !has(chooser)) return false;
    os_->call(at(activity), "startActivity", {at(chooser)});
    return true;
  }

 private:
  // The handle is the new size of values_: the first value gets id 1 and sits at index 0. A Null
  // result is not stored and gives id 0, the failed handle.
  ShareHandle keep(eng::BridgeValue v) {
    if (v.kind == eng::BridgeValue::Null) return {};
    values_.push_back(std::move(v));
    return {static_cast<int>(values_.size())};
  }
  bool has(ShareHandle h) const { return h.id > 0 && static_cast<std::size_t>(h.id) <= values_.size(); }
  // Does no range check, so has must come first. The reference points into values_ and must not be
  // held across keep, which may move the elements.
  const eng::BridgeValue& at(ShareHandle h) const { return values_[static_cast<std::size_t>(h.id) - 1]; }

  eng::OsBridge* os_;
  std::vector<eng::BridgeValue> values_;
};

// An empty file only we may read and write, made without following a link;
// a leftover at that name (a link included) is removed first.
bool make_private_file(const std::string& path) {
  ::unlink(path.c_str());
  // O_EXCL makes the open fail if something has taken the name again since the unlink, and mode
  // 0600 applies from the moment the file exists.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// True when `path` is still our regular file and holds a picture; keeps its mode at 0600.
bool seal_picture(const std::string& path) {
  // The check and the mode change both work on this one descriptor, so they concern the same file
  // even if the name is pointed elsewhere in between.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // make_private_file left the file empty, so a size above 0 shows that the capture wrote
  // something. The mode is changed last, only on a regular file with content.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<ShareBridge> make_os_share_bridge(eng::OsBridge& os) { return std::make_unique<OsShareBridge>(os); }

// A bad name is replaced as a whole, not repaired: "my shot.png" fails on its space and "a/b.png"
// on its slash. Refusing a leading dot also rules out "..".
std::string safe_picture_name(std::string_view name) {
  bool ok = !name.empty() && name.front() != '.';
  for (char c : name) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter && c != '.' && c != '_' && c != '-') ok = false;
  }
  return ok ? std::string(name) : std::string("screenshot.png");
}

std::string file_address(std::string_view path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  // The bytes must be unsigned: a negative char would index outside hex. A space, 0x20, becomes
  // "%20", and a letter of two bytes becomes two such groups.
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A press during a running share is dropped, not queued.
void NativeShare::Share() {
  if (!isProcessing) run(ShareScreenshot());
}

// A bridge set from outside wins. Otherwise one is made on first use and kept for later shares.
ShareBridge& NativeShare::the_bridge() {
  if (bridge) return *bridge;
  if (!own_bridge_) own_bridge_ = make_os_share_bridge(world().bridge());
  return *own_bridge_;
}

void NativeShare::fail(const std::string& why, const std::string& where) {
  world().log().line("share failed: " + why + where);
  show_notice("Share failed: " + why, where);
}

eng::Routine NativeShare::ShareScreenshot() {
  // However the routine ends, and also when it is dropped with its scene, the next share may start.
  // A half-written picture is removed too.
  struct Done {
    // A reference rather than a plain pointer, because the component may be gone when the routine
    // is dropped; the flag is then left alone.
    eng::Ref<NativeShare> me;
    std::string part;
    ~Done() {
      if (!part.empty()) ::unlink(part.c_str());
      if (NativeShare* s = me.get()) s->isProcessing = false;
    }
  } done{eng::Ref<NativeShare>(this), {}};
  // Set before the first wait, so a press during that wait is already ignored.
  isProcessing = true;
  co_await eng::end_of_frame();

  std::string name = safe_picture_name(ScreenshotName);
  if (name != ScreenshotName) world().log().line("share: picture name refused, using " + name);
  const std::string folder = world().device().data_folder();
  const std::string path = folder + "/" + name;
  // "screenshot.png" is captured as ".screenshot.png.part". Accepted names never start with a dot,
  // so the part file cannot clash with a picture, and staying in one folder lets rename work
  // without copying.
  const std::string part = folder + "/." + name + ".part";
  if (!make_private_file(part)) {
    fail("cannot write into ", folder);
    co_return;
  }
  // From here the guard removes the part file on any early end.
  done.part = part;
  world().grab().capture(part);
  // Nothing reports that the capture is done; it gets one second, and seal_picture then decides
  // whether a picture arrived.
  co_await eng::seconds(1.f);

  if (!seal_picture(part)) {
    fail("no picture was captured");
    co_return;
  }
  // Replaces an older picture of the same name in one step, so a half-written file never appears
  // under the final name.
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    fail("cannot store ", path);
    co_return;
  }
  // The file has moved to its final name, so the guard has nothing left to delete.
  done.part.clear();
  if (world().device().in_editor) co_return;
  // send has already reported its failure; the picture stays in the folder either way.
  if (!send(path)) co_return;
  show_notice("Picture saved in ", path);
}

// Fills one intent with the action, the picture's address, its type and the message, then wraps it
// in a chooser started from the running activity. Returns true only when no step was refused.
bool NativeShare::send(const std::string& path) {
  using F = ShareBridge::IntentField;
  ShareBridge& b = the_bridge();
  // Each step needs the one before it; the first refusal ends the share.
  auto refused = [&](const char* what) {
    fail(what);
    return false;
  };
  ShareHandle intent = b.new_intent();
  if (!intent) return refused("no share intent");
  ShareHandle action = b.intent_field(F::ActionSend);
  if (!action || !b.set_action(intent, action)) return refused("the share action was refused");
  ShareHandle address = b.parse_address(file_address(path));
  if (!address) return refused("the picture's address was refused");
  ShareHandle stream = b.intent_field(F::ExtraStream);
  if (!stream || !b.put_extra(intent, stream, address)) return refused("the picture was refused");
  if (!b.set_type(intent, "image/png")) return refused("the picture type was refused");
  ShareHandle text = b.intent_field(F::ExtraText);
  if (!text || !b.put_extra_text(intent, text, ShareMessage)) return refused("the message was refused");
  ShareHandle activity = b.current_activity();
  if (!activity) return refused("no running activity");
  ShareHandle chooser = b.create_chooser(intent, kShareTitle);
  if (!chooser) return refused("no share chooser");
  if (!b.start_activity(activity, chooser)) return refused("the share chooser did not open");
  return true;
}

void NativeShare::show_notice(const std::string& lead, const std::string& subject) {
  if (!notice) return;
  // One line: a long path or reason is shortened in its middle to fit the notice.
  auto* rect = notice->node().find<eng::UiRect>();
  // A label 500 wide leaves 476 for the text; without a rectangle 480 is assumed.
  float width = rect ? rect->size().x - 24 : 480;
  notice->set_text(fitted_line(lead, subject, {}, width, notice->font_size, notice->bold));
  notice->node().set_active(true);
  // Gives this notice its own number. With 4 seconds, a notice at 0 and another at 3, the first
  // timer wakes at 4 with number 1, finds the counter at 2 and does nothing; the second hides the
  // label at 7.
  run(hide_notice_later(++notice_seq_));
}

eng::Routine NativeShare::hide_notice_later(int seq) {
  co_await eng::seconds(notice_seconds);
  if (notice && seq == notice_seq_) notice->node().set_active(false);
}

}  // namespace ludo
