#pragma once
// The screenshot share: captures the screen into a picture in the data folder
// and hands it, with a message, to the system's share chooser.
#include <memory>
#include <string>
#include <string_view>

#include "eng/feature.hpp"
#include "eng/handle.hpp"
#include "eng/routine.hpp"
#include "eng/ui.hpp"

namespace eng {
class OsBridge;
}

namespace ludo {

// A value on the far side of the share bridge; 0 means the call failed.
struct ShareHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

// The only calls the share makes on the system. Each may fail.
class ShareBridge {
 public:
  enum class IntentField { ActionSend, ExtraStream, ExtraText };
  virtual ~ShareBridge() = default;
  virtual ShareHandle new_intent() = 0;
  virtual ShareHandle intent_field(IntentField f) = 0;
  virtual bool set_action(ShareHandle intent, ShareHandle action) = 0;
  virtual ShareHandle parse_address(std::string_view address) = 0;
  virtual bool put_extra(ShareHandle intent, ShareHandle field, ShareHandle value) = 0;
  virtual bool put_extra_text(ShareHandle intent, ShareHandle field, std::string_view text) = 0;
  virtual bool set_type(ShareHandle intent, std::string_view type) = 0;
  virtual ShareHandle current_activity() = 0;
  virtual ShareHandle create_chooser(ShareHandle intent, std::string_view title) = 0;
  virtual bool start_activity(ShareHandle activity, ShareHandle chooser) = 0;
};

// The bridge over the engine's system bridge, which records every call by its system name.
std::unique_ptr<ShareBridge> make_os_share_bridge(eng::OsBridge& os);

// "screenshot.png" unless `name` is a bare name of letters, digits, '.', '_' and '-' not starting with '.'.
std::string safe_picture_name(std::string_view name);
// A file address for a path: "file://" and the path, percent-encoded but for '/' and unreserved characters.
std::string file_address(std::string_view path);

inline constexpr const char* kShareTitle = "YO! I Love Who Lurks!";

class NativeShare : public eng::Script {
 public:
  const char* kind() const override { return "NativeShare"; }
  std::string ShareMessage;
  std::string ScreenshotName = "screenshot.png";
  // Shows where the picture went, or why the share failed, for a few seconds; may be empty.
  eng::Ref<eng::UiLabel> notice;
  float notice_seconds = 4.f;
  // The system side; the engine's recording bridge when none is set.
  ShareBridge* bridge = nullptr;

  void Share();
  void ShareScreenshotWithText() {}
  eng::Routine ShareScreenshot();

  bool processing() const { return isProcessing; }
  // The picture's path of the last share that got as far as the capture.

 private:
  bool send(const std::string& path);
  void fail(const std::string& why, const std::string& where = {});  // logged and shown
  void show_notice(const std::string& lead, const std::string& subject);
  eng::Routine hide_notice_later(int seq);
  ShareBridge& the_bridge();

  bool isProcessing = false;
  int notice_seq_ = 0;
  std::unique_ptr<ShareBridge> own_bridge_;
};

}  // namespace ludo
