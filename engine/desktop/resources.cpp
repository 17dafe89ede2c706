/*
 * Locates the art folder and the font files before they are used, and turns each failure into a
 * MissingResource whose text says what was searched. The art search tries the environment variable
 * first, then a path relative to the running executable. The font search loads one fontconfig
 * configuration, asks it for a regular and a bold face, and accepts a face only after checking
 * what fontconfig really returned.
 */
#include "eng/desktop/resources.hpp"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

std::string program_folder() {
  std::error_code ec;
  // The error_code overload keeps a failed read from throwing; the empty result makes find_art
  // start from the current directory.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return self.parent_path().string();
}

namespace {

bool holds_art(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "sprites", ec);
}

}  // namespace

std::string find_art(const char* env, const std::string& from_program) {
  // An empty variable counts as unset. A non-empty one is final: if its folder has no sprites, the
  // search throws and does not fall back.
  if (const char* given = env ? std::getenv(env) : nullptr; given && *given) {
    if (holds_art(given)) return given;
    throw MissingResource(std::string("no art in ") + given + " (named by " + env + "): it has no sprites folder");
  }
  std::string base = program_folder();
  fs::path dir = fs::path(base.empty() ? "." : base) / from_program;
  // Normalising is purely textual: /opt/app/../share becomes /opt/share.
  if (holds_art(dir)) return dir.lexically_normal().string();
  std::string msg = "no art found: looked in " + dir.lexically_normal().string() + " (beside the program)";
  if (env) msg += std::string("; set ") + env + " to the folder that holds sprites/";
  throw MissingResource(msg);
}

namespace {

struct Config {
  FcConfig* c = FcInitLoadConfigAndFonts();
  ~Config() {
    if (c) FcConfigDestroy(c);
  }
};

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The file of the face, or empty when fontconfig has no face of that family and weight.
std::string match(FcConfig* c, const std::string& family, bool bold) {
  Pattern want(FcPatternCreate());
  FcPatternAddString(want.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(want.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(want.get(), FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have been applied to the pattern first.
  FcConfigSubstitute(c, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult res = FcResultNoMatch;
  Pattern got(FcFontMatch(c, want.get(), &res));
  if (!got) return {};
  // fontconfig always offers some face; only the family asked for will do.
  FcChar8* fam = nullptr;
  // Both strings point into the matched pattern, so the path is copied into the result before
  // `got` frees it.
  FcChar8* file = nullptr;
  int weight = 0;
  if (FcPatternGetString(got.get(), FC_FAMILY, 0, &fam) != FcResultMatch ||
      strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) != 0)
    return {};
  // Bold accepts bold or heavier, regular anything lighter than bold: a demi-bold face (180,
  // against 200 for bold) passes as regular and fails as bold.
  if (FcPatternGetInteger(got.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
      (bold ? weight < FC_WEIGHT_BOLD : weight >= FC_WEIGHT_BOLD))
    return {};
  if (FcPatternGetString(got.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
  std::error_code ec;
  if (!fs::is_regular_file(reinterpret_cast<const char*>(file), ec)) return {};
  return reinterpret_cast<const char*>(file);
}

std::string font_folders(FcConfig* c) {
  std::string out;
  if (FcStrList* dirs = FcConfigGetFontDirs(c)) {
    while (FcChar8* d = FcStrListNext(dirs)) out += (out.empty() ? "" : ", ") + std::string(reinterpret_cast<char*>(d));
    FcStrListDone(dirs);
  }
  return out.empty() ? "no font folders" : out;
}

}  // namespace

FontFiles find_fonts(const std::string& family) {
  Config cfg;
  if (!cfg.c) throw MissingResource("no fonts: fontconfig could not load its configuration");
  // Both faces are looked up before either is checked; if both are missing, the regular one is
  // reported.
  FontFiles f{match(cfg.c, family, false), match(cfg.c, family, true)};
  for (auto [file, face] : {std::pair{&f.regular, family}, std::pair{&f.bold, family + " Bold"}})
    if (file->empty())
      throw MissingResource("no font \"" + face + "\" found: fontconfig looked in " + font_folders(cfg.c));
  return f;
}

}  // namespace eng
