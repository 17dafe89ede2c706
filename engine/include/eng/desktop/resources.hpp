#pragma once
// Where the desktop program finds its art and its fonts: the art beside the program (or
// where an environment variable says), the fonts through fontconfig by family name.
#include <stdexcept>
#include <string>

namespace eng {

// What could not be found, with where it was looked for.
struct MissingResource : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The folder that holds the running program (from /proc/self/exe); empty when unknown.
std::string program_folder();

// The art folder (one holding sprites/): the folder the variable `env` names when it is set,
// else `from_program` taken from the program's folder. Throws MissingResource otherwise.
std::string find_art(const char* env, const std::string& from_program);

struct FontFiles {
  std::string regular, bold;
};

// The regular and bold faces of `family`; throws MissingResource naming the face and the
// folders fontconfig searched when either is not installed.
FontFiles find_fonts(const std::string& family);

}  // namespace eng
