// The fuzz checks on seeded random inputs: mutations of the fuzz seeds, so the
// suite tries the same properties even where no clang is at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "fuzz/checks.hpp"

namespace {

std::vector<std::string> seeds(const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(std::string(LUDO_SOURCE_DIR) + "/fuzz/seeds/" + kind)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back(ss.str());
  }
  return out;
}

// Flips, inserts, deletes and copies bytes, favouring the bytes the formats care about.
std::string mutate(std::string s, std::mt19937& rng) {
  static const char kBytes[] = "\n\r\t =%\"\\#-+0123456789AFaf\x00\x01\x7f\x80\xbf\xc3\xef\xbb\xff";
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  for (int k = 1 + static_cast<int>(pick(8)); k > 0; --k) {
    char b = pick(4) == 0 ? static_cast<char>(pick(256)) : kBytes[pick(sizeof kBytes - 1)];
    switch (pick(4)) {
      case 0: if (!s.empty()) s[pick(s.size())] = b; break;
      case 1: s.insert(s.begin() + static_cast<std::ptrdiff_t>(pick(s.size() + 1)), b); break;
      case 2: if (!s.empty()) s.erase(pick(s.size()), 1 + pick(4)); break;
      case 3: if (!s.empty() && s.size() < 4096) s += s.substr(pick(s.size())); break;
    }
  }
  return s;
}

template <class Check>
void try_mutations(const std::string& kind, Check check) {
  std::mt19937 rng(12345);
  auto base = seeds(kind);
  ASSERT_FALSE(base.empty());
  for (int i = 0; i < 3000; ++i) check(mutate(base[static_cast<std::size_t>(i) % base.size()], rng));
}

}  // namespace

TEST(FuzzSeeded, SettingsReader) { try_mutations("settings", fuzzcheck::settings_text); }
TEST(FuzzSeeded, ScriptParser) { try_mutations("script", fuzzcheck::script_text); }

// A failed check tells the input it failed on before it stops, whether the fuzzer or this
// suite found it.
TEST(FuzzSeededDeathTest, AFailedCheckTellsItsInput) {
  EXPECT_DEATH(fuzzcheck::broken("a check", std::string_view("k=1\n\0\"\\\xff", 8)),
               "fuzz check failed: a check\ninput \\(8 bytes\\): \"k=1\\\\x0A\\\\x00\\\\x22\\\\x5C\\\\xFF\"");
}
