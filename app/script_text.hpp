#pragma once
// Script text: the commands of a script file and their parser. Nothing here
// needs the engine's objects, so the parser can be tried on its own.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ludo::app {

enum class Op { WaitScene, Wait, Click, Tap, KeyBack, Key, Autoplay, Screenshot, ExpectText };

struct Command {
  Op op = Op::Wait;
  int line = 0;          // 1-based line in the file
  std::string source;    // the line as written, trimmed
  std::string name;      // object or scene name, screenshot file
  std::string text;      // expect-text
  double seconds = 0;    // wait
  bool on = false;       // autoplay
  int key = 0;           // key: an eng::Key
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

struct ScriptParse {
  Script script;
  std::string error;  // "FILE:LINE: what", empty when the text is fine
  bool ok() const { return error.empty(); }
};

// The largest script file load_script reads.
inline constexpr std::size_t kMaxScriptBytes = std::size_t(1) << 20;

// A UTF-8 byte-order mark at the very start is skipped.
ScriptParse parse_script(std::string_view text, const std::string& file);
// Reads and parses a file a line at a time; anything but a readable regular file
// (missing, a folder, a FIFO, a device) or a file over kMaxScriptBytes is an error
// like a malformed line: "FILE: cannot read the script: it is a folder".
ScriptParse load_script(const std::string& path);

// Outside text (script lines, option values) as messages show it: control bytes, invisible characters
// and bytes that are not UTF-8 escaped (\xNN, \uNNNN), cut after max_chars
// characters with "..." (nothing is cut when max_chars is 0).
std::string excerpt(std::string_view s, std::size_t max_chars = 80);
// The same in double quotes.
std::string quoted_excerpt(std::string_view s);
}  // namespace ludo::app
