/*
 * Feeds argument lists straight to parse_options and checks the ParseOutcome that comes back,
 * without starting the program. An accepted list gives the kind Run and a filled Options, which
 * describe turns into one line to compare. A refused list gives the kind Error, a one-line message
 * and exit code 2. Help and version requests have kinds of their own, and help takes precedence.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/options.hpp"
#include "eng/settings.hpp"

namespace {

using ludo::app::Options;
using ludo::app::ParseOutcome;
using ludo::app::parse_options;

// A compact picture of the options, so each case is one line.
std::string describe(const Options& o) {
  // Each part starts with a space and the last line drops the first one; an empty result is
  // returned as it is, because substr(1) on an empty string throws. The order of the parts is
  // fixed here and not by the arguments, so "--verbose --scene b" reads "scene=b verbose".
  std::ostringstream s;
  if (o.headless) s << " headless";
  if (o.offscreen) s << " offscreen";
  if (o.scene) s << " scene=" << *o.scene;
  // Optional fields are tested for presence, not value, so "--seed 0" shows as "seed=0" and
  // differs from no seed at all.
  if (o.players) s << " players=" << *o.players;
  // Three states: not given, vs (true) and pass (false). The outer test asks only whether the
  // option was given, so "--mode pass" still prints.
  if (o.mode_vs) s << " mode=" << (*o.mode_vs ? "vs" : "pass");
  // Repeated keys are kept in the order given, unlike other options, where the last one replaces
  // the earlier: coins=5 and coins=7 both show.
  for (auto& [k, v] : o.sets) s << " set:" << k << "=" << v;
  if (o.seed) s << " seed=" << *o.seed;
  if (o.frames) s << " frames=" << *o.frames;
  if (o.max_seconds) s << " max=" << *o.max_seconds;
  if (o.until_scene) s << " until=" << *o.until_scene;
  if (o.script) s << " script=" << *o.script;
  if (o.data_dir) s << " data=" << *o.data_dir;
  if (o.size) s << " size=" << o.size->first << "x" << o.size->second;
  if (o.json) s << " json";
  if (o.verbose) s << " verbose";
  std::string out = s.str();
  return out.empty() ? out : out.substr(1);
}

// One accepted command line and the text describe must give for it.
struct Good {
  std::vector<std::string> args;
  std::string expected;
};

TEST(AppOptions, AcceptsEveryOptionInBothForms) {
  const Good cases[] = {
      {{}, ""},
      {{"--headless", "--frames", "60", "--json"}, "headless frames=60 json"},
      {{"--offscreen", "--scene", "menu"}, "offscreen scene=menu"},
      {{"--scene=menu", "--until-scene=ludowin"}, "scene=menu until=ludowin"},
      {{"--players", "2"}, "players=2"},
      {{"--players=6"}, "players=6"},
      {{"--mode", "vs"}, "mode=vs"},
      {{"--mode", "pass"}, "mode=pass"},
      {{"--set", "coins=5", "--set", "qm=-1", "--set", "coins=7"}, "set:coins=5 set:qm=-1 set:coins=7"},
      {{"--seed", "0"}, "seed=0"},
      {{"--seed", "18446744073709551615"}, "seed=18446744073709551615"},
      {{"--frames", "0"}, "frames=0"},
      {{"--max-seconds", "2.5"}, "max=2.5"},
      {{"--max-seconds", "10"}, "max=10"},
      {{"--script", "play.txt", "--data-dir", "/tmp/x"}, "script=play.txt data=/tmp/x"},
      {{"--size", "1080x1920"}, "size=1080x1920"},
      {{"--size=64x8192"}, "size=64x8192"},
      {{"--verbose", "--scene", "a", "--scene", "b"}, "scene=b verbose"},  // the last one counts
  };
  for (const Good& c : cases) {
    ParseOutcome p = parse_options(c.args);
    ASSERT_EQ(p.kind, ParseOutcome::Run) << p.error;
    EXPECT_EQ(describe(p.options), c.expected);
    EXPECT_EQ(p.exit_code(), 0);
  }
}

// A split at the last equals sign would give the key "a=b" and the value 1, which is a valid
// number, so the error proves where the split is made.
TEST(AppOptions, SetKeyEndsAtTheFirstEquals) {
  // "a=b=1": the key is "a" and "b=1" is not a number.
  ParseOutcome p = parse_options({"--set", "a=b=1"});
  EXPECT_EQ(p.kind, ParseOutcome::Error);
  EXPECT_NE(p.error.find("\"b=1\" is not a whole number"), std::string::npos) << p.error;
}

TEST(AppOptions, HelpWinsOverOtherOptions) {
  // The first list names its type because the bare braces after it have none to deduce from.
  for (auto args : {std::vector<std::string>{"--help"}, {"-h"}, {"--headless", "--help", "--frames", "3"}}) {
    ParseOutcome p = parse_options(args);
    EXPECT_EQ(p.kind, ParseOutcome::Help);
    EXPECT_EQ(p.exit_code(), 0);
  }
  EXPECT_NE(ludo::app::usage().find("--until-scene NAME"), std::string::npos);
}

TEST(AppOptions, VersionIsAskedForUnlessHelpIs) {
  EXPECT_EQ(parse_options({"--version"}).kind, ParseOutcome::Version);
  EXPECT_EQ(parse_options({"--headless", "--version"}).kind, ParseOutcome::Version);
  // Help wins even when it comes second, so the order of the two doesn't matter.
  EXPECT_EQ(parse_options({"--version", "--help"}).kind, ParseOutcome::Help);
  EXPECT_EQ(parse_options({"--version=1"}).kind, ParseOutcome::Error);
  EXPECT_NE(ludo::app::usage().find("--version"), std::string::npos);
}

// One refused command line and a part of the message it must give; the rest of the wording is free
// to change.
struct Bad {
  std::vector<std::string> args;
  std::string gist;
};

TEST(AppOptions, RejectsMisuseWithOneLineAndStatus2) {
  // A following "--json" is not taken as the value of --players, but "-1" after --seed is, and
  // then fails as a number. Numbers must fill the whole value: "4x", " 4" and "+5" are refused,
  // though a minus sign is fine in --set. "inf" and "nan" are refused as well, although common
  // number parsers read them.
  const Bad cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"menu"}, "unexpected argument \"menu\""},
      {{"--"}, "unexpected argument"},
      {{"--players"}, "--players needs a value"},
      {{"--players", "--json"}, "--players needs a value"},
      {{"--players", "1"}, "from 2 to 6"},
      {{"--players", "7"}, "from 2 to 6"},
      {{"--players", "4x"}, "from 2 to 6"},
      {{"--players", " 4"}, "from 2 to 6"},
      {{"--mode", "solo"}, "--mode takes vs or pass"},
      {{"--set", "coins"}, "--set takes KEY=INT"},
      {{"--set", "=5"}, "--set takes KEY=INT"},
      {{"--set", "coins="}, "is not a whole number"},
      {{"--set", "coins=1.5"}, "is not a whole number"},
      {{"--set", "coins=+5"}, "is not a whole number"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "abc"}, "--seed takes a whole number"},
      {{"--frames", "1e3"}, "--frames takes a whole number"},
      {{"--max-seconds", "-2"}, "--max-seconds takes a number of seconds"},
      {{"--max-seconds", "inf"}, "--max-seconds takes a number of seconds"},
      {{"--max-seconds", "nan"}, "--max-seconds takes a number of seconds"},
      {{"--scene", ""}, "--scene needs a non-empty value"},
      {{"--json=yes"}, "--json takes no value"},
      {{"--headless", "--offscreen"}, "cannot be used together"},
      {{"--size", "1080"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "1080x"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "x1920"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "1080x1920x2"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "540x9000"}, "--size takes WIDTHxHEIGHT"},
      {{"--size", "-540x960"}, "--size takes WIDTHxHEIGHT"},
  };
  for (const Bad& c : cases) {
    ParseOutcome p = parse_options(c.args);
    ASSERT_EQ(p.kind, ParseOutcome::Error) << c.gist;
    EXPECT_EQ(p.exit_code(), 2);
    EXPECT_NE(p.error.find(c.gist), std::string::npos) << "got: " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
}

// A number that is only too large (or too small) says so, with the limit.
TEST(AppOptions, NumbersPastTheirRangeNameTheLimit) {
  // Whole messages are compared here, not parts. The first case is 2^64, one past the largest
  // 64-bit value, and the two settings cases near the limit are one past each end of a 32-bit int.
  // 1e-400 is above 0 but too small for a double, and gets the general message rather than one
  // about a limit.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frames", "18446744073709551616"},
       "--frames: 18446744073709551616 is too large; the largest is 18446744073709551615"},
      {{"--seed", "99999999999999999999999"},
       "--seed: 99999999999999999999999 is too large; the largest is 18446744073709551615"},
      {{"--set", "a=99999999999999999999"},
       "--set a: 99999999999999999999 is too large; a setting is a whole number from -2147483648 to 2147483647"},
      {{"--set", "a=2147483648"},
       "--set a: 2147483648 is too large; a setting is a whole number from -2147483648 to 2147483647"},
      {{"--set", "a=-2147483649"},
       "--set a: -2147483649 is too small; a setting is a whole number from -2147483648 to 2147483647"},
      {{"--max-seconds", "1e400"}, "--max-seconds: 1e400 is too large; the largest is 1.79769e+308"},
      // Not numbers at all, or below 0: told as before.
      {{"--seed", "-99999999999999999999999"}, "--seed takes a whole number from 0 up, not \"-99999999999999999999999\""},
      {{"--max-seconds", "1e-400"}, "--max-seconds takes a number of seconds from 0 up, not \"1e-400\""},
      {{"--set", "a=9x"}, "--set a: \"9x\" is not a whole number"},
  };
  for (const auto& [args, message] : cases) {
    ParseOutcome p = parse_options(args);
    ASSERT_EQ(p.kind, ParseOutcome::Error) << message;
    EXPECT_EQ(p.error, message);
  }
  // The edges themselves are fine.
  ParseOutcome edges = parse_options({"--set", "a=2147483647", "--set", "b=-2147483648", "--frames",
                                      "18446744073709551615"});
  ASSERT_EQ(edges.kind, ParseOutcome::Run) << edges.error;
  // These values are one step inside the refused ones: 2147483647 passes where 2147483648 does
  // not.
  EXPECT_EQ(describe(edges.options), "set:a=2147483647 set:b=-2147483648 frames=18446744073709551615");
}

// A key the settings file could not hold is refused before the run starts.
TEST(AppOptions, SetKeyLongerThanTheLimitIsRefused) {
  // The accepted length follows the constant, while the message expected below spells out 256 and
  // must be kept in step with it. That message gives the key's length and not its 100000 bytes.
  const std::string longest(eng::Settings::kMaxKeyBytes, 'k');
  ParseOutcome fine = parse_options({"--set", longest + "=1"});
  ASSERT_EQ(fine.kind, ParseOutcome::Run) << fine.error;
  ParseOutcome p = parse_options({"--set", std::string(100000, 'k') + "=1"});
  ASSERT_EQ(p.kind, ParseOutcome::Error);
  EXPECT_EQ(p.error, "--set: the key is 100000 bytes long; a key is at most 256 bytes");
}

}  // namespace
