#pragma once
// Where the program keeps its settings.
#include <iosfwd>
#include <memory>
#include <string>

#include "eng/settings.hpp"

namespace ludo::app {

// The user's data folder for the game; empty when no home folder is known.
std::string default_data_folder();
// Settings kept in a file in folder; in memory, with one line on err, when that cannot be.
// err must outlive the store: it hears of later write failures too.
std::unique_ptr<eng::Settings> open_settings(const std::string& folder, std::ostream& err);

}  // namespace ludo::app
