#include "app/storage.hpp"

#include <filesystem>
#include <ostream>

#include "app/script_text.hpp"
#include "eng/file_settings.hpp"

namespace ludo::app {

std::string default_data_folder() { return eng::FileSettings::default_data_folder(); }

std::unique_ptr<eng::Settings> open_settings(const std::string& folder, std::ostream& err) {
  if (folder.empty()) {
    err << "ludo: no data folder is known (try --data-dir); settings are kept in memory only\n";
    // A store without a file, which knows that nothing set in it is saved; this line said it all.
    return std::make_unique<eng::FileSettings>(std::filesystem::path(), [](std::string_view) {});
  }
  // The store tells what went wrong, in one line, and falls back to memory itself. The
  // line may hold the folder's name as given: its control bytes are shown escaped.
  return std::make_unique<eng::FileSettings>(
      folder, [&err](std::string_view line) { err << excerpt(line, 0) << '\n' << std::flush; });
}

}  // namespace ludo::app
