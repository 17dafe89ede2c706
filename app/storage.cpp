#include "app/storage.hpp"

#include <ostream>

#include "eng/file_settings.hpp"

namespace ludo::app {

std::string default_data_folder() { return eng::FileSettings::default_data_folder(); }

std::unique_ptr<eng::Settings> open_settings(const std::string& folder, std::ostream& err) {
  if (folder.empty()) {
    err << "ludo: no data folder is known (try --data-dir); settings are kept in memory only\n";
    return std::make_unique<eng::MemorySettings>();
  }
  // The store tells what went wrong, in one line, and falls back to memory itself.
  return std::make_unique<eng::FileSettings>(folder, [&err](std::string_view line) { err << line << '\n' << std::flush; });
}

}  // namespace ludo::app
