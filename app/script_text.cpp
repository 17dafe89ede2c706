/*
 * Turns script text into a list of commands, or into one error message and no commands.
 * parse_script() and load_script() both feed a LineReader line by line; it checks the encoding,
 * skips blanks and comments, and hands the rest to parse_line(), which splits off the verb and
 * reads the argument by that verb's rules. The first fault stops the reading. Outside text goes
 * through excerpt() on its way into a message, so control bytes in it are shown as escapes.
 */
#include "app/script_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "app/options.hpp"
#include "common/json.hpp"
#include "eng/device.hpp"
#include "eng/files.hpp"

namespace ludo::app {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Dropping '\r' as well lets files with CRLF line ends parse like any other. Only the view
// shrinks, so the result lives no longer than the text behind it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (is_space(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (is_space(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A name: a double-quoted string (with \" and \\), or a bare word. rest gets what follows.
bool take_name(std::string_view s, std::string& name, std::string_view& rest, std::string& error) {
  name.clear();
  if (!s.empty() && s.front() == '"') {
    for (std::size_t i = 1; i < s.size(); ++i) {
      char c = s[i];
      if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
        name += s[++i];
      } else if (c == '"') {
        rest = s.substr(i + 1);
        // A blank must follow the closing quote: "Roll"x is refused, while "Roll" x leaves x in
        // rest.
        if (!rest.empty() && !is_space(rest.front())) {
          error = "text after the closing quote";
          return false;
        }
        rest = trim(rest);
        return true;
      } else {
        name += c;
      }
    }
    error = "missing closing quote";
    return false;
  }
  // A bare word ends at the first blank, and a quote inside it is an ordinary character.
  std::size_t end = 0;
  while (end < s.size() && !is_space(s[end])) ++end;
  name = std::string(s.substr(0, end));
  rest = trim(s.substr(end));
  return true;
}

// The whole argument as one name: quoted, or the rest of the line as written.
bool whole_name(std::string_view s, std::string& name, std::string& error) {
  // Without quotes the blanks belong to the name, so click Play again names "Play again".
  // take_name() would stop after Play.
  if (!s.empty() && s.front() == '"') {
    std::string_view rest;
    if (!take_name(s, name, rest, error)) return false;
    if (!rest.empty()) {
      error = "text after the closing quote";
      return false;
    }
  } else {
    name = std::string(s);
  }
  // An argument of just "" gets this far, as the callers test for a missing argument but not for
  // an empty quoted one.
  if (name.empty()) {
    error = "empty name";
    return false;
  }
  return true;
}

// Parses one non-blank, non-comment line; returns the error text, empty when fine.
std::string parse_line(std::string_view line, Command& c) {
  // Sets op and the fields that op uses, leaving the others at their defaults. After an error c
  // may be half filled, and the caller must drop it.
  std::size_t sp = 0;
  while (sp < line.size() && !is_space(line[sp])) ++sp;
  std::string_view verb = line.substr(0, sp);
  std::string_view arg = trim(line.substr(sp));
  std::string err;
  auto needs = [&](const char* what) { return std::string(verb) + " needs " + what; };

  if (verb == "wait-scene" || verb == "click" || verb == "tap" || verb == "screenshot") {
    c.op = verb == "wait-scene" ? Op::WaitScene : verb == "click" ? Op::Click : verb == "tap" ? Op::Tap : Op::Screenshot;
    if (arg.empty()) return needs(c.op == Op::Screenshot ? "a file name" : c.op == Op::WaitScene ? "a scene name" : "an object name");
    if (!whole_name(arg, c.name, err)) return std::string(verb) + ": " + err;
    return {};
  }
  if (verb == "wait") {
    c.op = Op::Wait;
    if (arg.empty()) return needs("a number of seconds");
    auto s = parse_seconds(arg);
    if (!s) return "wait takes a number of seconds from 0 up, not " + quoted_excerpt(arg);
    c.seconds = *s;
    return {};
  }
  if (verb == "key") {
    c.op = Op::KeyBack;
    if (arg == "back") return {};
    for (auto [name, k] : eng::kKeyNames)
      if (arg == name) {
        c.op = Op::Key;
        c.key = static_cast<int>(k);
        return {};
      }
    // This list is written by hand while the names accepted come from eng::kKeyNames, so a change
    // to that table needs one here.
    return "key takes back, tab, shift-tab, left, right, up, down, enter, space, page-up, page-down, home, end, "
           "1 to 9 or m, not " + quoted_excerpt(arg);
  }
  if (verb == "autoplay") {
    c.op = Op::Autoplay;
    if (arg != "on" && arg != "off") return "autoplay takes on or off, not " + quoted_excerpt(arg);
    c.on = arg == "on";
    return {};
  }
  if (verb == "expect-text") {
    c.op = Op::ExpectText;
    std::string_view rest;
    if (arg.empty()) return needs("an object name and a text");
    // The name comes first, so one with blanks needs quotes. What follows is taken as written:
    // expect-text "Score Label" 12 points looks for 12 points, and quotes around the text would
    // count as part of it.
    if (!take_name(arg, c.name, rest, err)) return "expect-text: " + err;
    if (c.name.empty()) return "expect-text: empty name";
    if (rest.empty()) return needs("a text after the object name");
    c.text = std::string(rest);
    return {};
  }
  return "unknown command " + quoted_excerpt(verb);
}

// Characters that show nothing: formatting marks, separators, the byte-order mark.
bool invisible(char32_t c) {
  return (c >= 0x80 && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// n must be the non-zero length that utf8_length() gave for position i, since nothing is checked
// again here. The cast to unsigned char keeps bytes from 0x80 up from turning negative. For the
// bytes C3 A9, 0x03 << 6 | 0x29 gives 0xE9.
char32_t decode(std::string_view s, std::size_t i, std::size_t n) {
  auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  if (n == 1) return b(0);
  if (n == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  if (n == 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What makes a line unusable as script text; empty when it is fine.
std::string encoding_fault(std::string_view line);


}  // namespace

std::string excerpt(std::string_view s, std::size_t max_chars) {
  std::string out;
  std::size_t chars = 0;
  char buf[16];
  for (std::size_t i = 0; i < s.size();) {
    // Tested only while input is left, so a text of exactly max_chars characters gets no dots.
    // With the default of 80, a text of 81 characters shows 80 and then "...". An escape counts as
    // one character, so the result can be longer than the limit.
    if (max_chars && chars == max_chars) {
      out += "...";
      break;
    }
    ++chars;
    std::size_t n = ludo::utf8_length(s, i);
    char32_t c = n ? decode(s, i, n) : 0;
    // A bad byte is shown alone and the scan goes on at the very next byte, so valid characters
    // after it are still shown as they are.
    if (n == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(s[i]));
      out += buf;
      ++i;
      continue;
    }
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c < 0x20 || c == 0x7F) std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c)), out += buf;
    else if (invisible(c)) std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c)), out += buf;
    else out.append(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string quoted_excerpt(std::string_view s) { return "\"" + excerpt(s) + "\""; }

namespace {
std::string encoding_fault(std::string_view line) {
  // NUL is valid UTF-8, so the length check below would not catch it.
  if (line.find('\0') != std::string_view::npos) return "the line holds a NUL byte: " + quoted_excerpt(line);
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = ludo::utf8_length(line, i);
    if (n == 0) return "the line is not valid UTF-8: " + quoted_excerpt(line);
    i += n;
  }
  return {};
}
}  // namespace

namespace {

// Takes a script one line at a time; the first fault ends it.
class LineReader {
 public:
  // The limit of 0 keeps the whole path. Since the escaped form is what gets stored, messages
  // built later from script.file need no escaping of their own.
  explicit LineReader(const std::string& file) { out_.script.file = excerpt(file, 0); }
  // One line without its '\n'. False once the script has a fault.
  bool line(std::string_view text) {
    if (!out_.ok()) return false;
    ++number_;
    // This must come before trim() and the '#' test, as the mark is not a blank and would hide a
    // comment sign or become part of the verb.
    if (number_ == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      text.remove_prefix(kByteOrderMark.size());
    std::string_view line = trim(text);
    // One rule for every line, comments too: the text is UTF-8 and holds no NUL.
    if (std::string e = encoding_fault(line); !e.empty()) return fault(e);
    // Skipped lines have been counted already, so later line numbers match the file. A '#' further
    // along a line is part of the argument.
    if (line.empty() || line.front() == '#') return true;
    Command c;
    c.line = number_;
    c.source = std::string(line);
    if (std::string e = parse_line(line, c); !e.empty()) return fault(e);
    out_.script.commands.push_back(std::move(c));
    return true;
  }
  // A fault of the whole file, told as "FILE: what".
  void file_fault(const std::string& what) {
    // The commands go whenever an error is set, so a failed parse never hands over half a script.
    out_.error = out_.script.file + ": " + what;
    out_.script.commands.clear();
  }
  ScriptParse take() { return std::move(out_); }

 private:
  bool fault(const std::string& what) {
    out_.error = out_.script.file + ":" + std::to_string(number_) + ": " + what;
    out_.script.commands.clear();
    return false;
  }
  ScriptParse out_;
  int number_ = 0;
};

std::string cause(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

// Text that ends in '\n' gives one last empty line, which is skipped. Empty text therefore parses
// as a script without commands.
ScriptParse parse_script(std::string_view text, const std::string& file) {
  LineReader reader(file);
  for (std::size_t pos = 0;;) {
    std::size_t nl = text.find('\n', pos);
    if (!reader.line(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos))) break;
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  return reader.take();
}

ScriptParse load_script(const std::string& path) {
  LineReader reader(path);
  auto refuse = [&](const std::string& why) {
    reader.file_fault(why);
    return reader.take();
  };
  const std::string limit = "a script is at most " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
  auto too_large = [&](std::string size) { return refuse("the script is " + size + "; " + limit); };
  // Looked at before it is opened: anything but a regular file is refused unread.
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) {
    // errno is saved first, as building the message could change it.
    int err = errno;
    return refuse("cannot read the script: " + (err == ENOENT ? std::string("no such file") : cause(err)));
  }
  if (S_ISDIR(st.st_mode)) return refuse("cannot read the script: it is a folder");
  if (!S_ISREG(st.st_mode))
    return refuse(std::string("cannot read the script: it is not a regular file (") + eng::file_kind(st.st_mode) + ")");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxScriptBytes)
    return too_large(std::to_string(static_cast<std::uintmax_t>(st.st_size)) + " bytes");
  // Not blocking, should a FIFO have taken its place since.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return refuse("cannot read the script: " + cause(errno));
  std::string fault;
  // The path may name something else by now, so the open descriptor is checked too. From here to
  // the close, faults are noted in a string instead of returned, so that fd is closed on every
  // path.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) fault = "cannot read the script: it is not a regular file";
  std::string partial;  // the line read so far
  std::size_t total = 0;
  char buf[65536];
  bool going = fault.empty();
  while (going) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fault = "cannot read the script: " + cause(errno);
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
    // Counted again while reading, because the file can grow after the size check. Exactly
    // kMaxScriptBytes is still accepted.
    if (total > kMaxScriptBytes) {
      fault = "the script is over " + std::to_string(kMaxScriptBytes) + " bytes; " + limit;
      break;
    }
    std::string_view chunk(buf, static_cast<std::size_t>(n));
    // A line may span two reads: "cli" waits in partial until "ck A" and its '\n' arrive. The loop
    // tests going first, so nothing is parsed after a fault.
    for (std::size_t nl; going && (nl = chunk.find('\n')) != std::string_view::npos; chunk.remove_prefix(nl + 1)) {
      partial.append(chunk.substr(0, nl));
      going = reader.line(partial);
      partial.clear();
    }
    if (going) partial.append(chunk);
  }
  ::close(fd);
  // A read fault replaces the result so far, even if the lines already read were fine.
  if (!fault.empty()) return refuse(fault);
  // The last line may lack its '\n'. After a line fault this is skipped, and take() returns that
  // fault.
  if (going) reader.line(partial);
  return reader.take();
}

}  // namespace ludo::app
