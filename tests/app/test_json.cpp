/*
 * Compares the JSON that the app writes with its exact text, down to escapes, number format and
 * key order. Strings, the writer and floats are checked by themselves, then whole reports from
 * to_json. The expected values are literals, so a moved key or an extra space fails even where the
 * JSON would mean the same.
 */
#include <gtest/gtest.h>

#include "app/json.hpp"

namespace {

using ludo::app::json_float;
using ludo::app::json_string;

TEST(AppJson, EscapesStrings) {
  const std::pair<std::string, std::string> cases[] = {
      {"menu", "\"menu\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"line\nnext", "\"line\\u000anext\""},
      {"tab\there", "\"tab\\u0009here\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1f", "\"\\u001f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2\""},  // UTF-8 kept
      {"bad\xff", "\"bad\\ufffd\""},
      {"cut\xe2\x82", "\"cut\\ufffd\\ufffd\""},
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},  // overlong '/'
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(json_string(in), out);
}

// The one writer: commas only between members, nested and empty containers, both styles.
TEST(AppJson, WriterPlacesCommasAndKeysInBothStyles) {
  // Both styles run the same calls, so the results may differ only in the space after a colon or
  // comma.
  auto write = [](ludo::JsonWriter::Style style) {
    ludo::JsonWriter j(style);
    j.begin_object().key("a").number(-1).key("b\"").begin_array().end_array();
    j.key("c").begin_array().boolean(true).text("x").begin_object().end_object().unsigned_number(7).end_array();
    j.key("d").begin_object().key("e").raw("null").end_object().end_object();
    return j.str();
  };
  EXPECT_EQ(write(ludo::JsonWriter::Style::Compact), R"({"a":-1,"b\"":[],"c":[true,"x",{},7],"d":{"e":null}})");
  EXPECT_EQ(write(ludo::JsonWriter::Style::Spaced),
            R"({"a": -1, "b\"": [], "c": [true, "x", {}, 7], "d": {"e": null}})");
}

TEST(AppJson, FloatsAlwaysReadAsFloats) {
  EXPECT_EQ(json_float(0), "0.0");
  // The tiny excess is rounded away, and the whole number still gets its ".0".
  EXPECT_EQ(json_float(1.0000000000000007), "1.0");
  EXPECT_EQ(json_float(0.05), "0.05");
  EXPECT_EQ(json_float(600), "600.0");
  EXPECT_EQ(json_float(1.0 / 3), "0.333333");
}

TEST(AppJson, ReportHasTheKeysInOrder) {
  ludo::app::Report r;
  r.frames = 60;
  r.sim_seconds = 1.0;
  r.scenes = {"menu", "ludo"};
  r.final_scene = "ludo";
  r.reason = "until-scene";
  // Inserted with plyr first but written coins first: settings come out sorted by key.
  r.settings = {{"plyr", 4}, {"coins", -3}};
  r.seed = 42;
  EXPECT_EQ(ludo::app::to_json(r),
            "{\"frames\":60,\"sim_seconds\":1.0,\"scenes\":[\"menu\",\"ludo\"],\"final_scene\":\"ludo\","
            "\"reason\":\"until-scene\",\"errors\":0,\"settings\":{\"coins\":-3,\"plyr\":4},\"seed\":42}");
  // This is JSON text already, so it goes in unquoted, after the seed; while unset, its key is
  // left out.
  r.persistent = "{\"vsone\":true,\"kills\":[1,2]}";
  r.scenes.clear();
  r.settings.clear();
  EXPECT_EQ(ludo::app::to_json(r),
            "{\"frames\":60,\"sim_seconds\":1.0,\"scenes\":[],\"final_scene\":\"ludo\",\"reason\":\"until-scene\","
            "\"errors\":0,\"settings\":{},\"seed\":42,\"persistent\":{\"vsone\":true,\"kills\":[1,2]}}");
  // A change that could not be stored: the keys not written follow the settings.
  r.settings = {{"plyr", 4}, {"a%b", 1}};
  // With the flag true, neither settings_saved nor unsaved_keys is written. A percent sign becomes
  // %25 in both lists, so the names match.
  r.settings_saved = false;
  r.unsaved_keys = {"a%b", "plyr"};
  r.persistent.reset();
  EXPECT_EQ(ludo::app::to_json(r),
            "{\"frames\":60,\"sim_seconds\":1.0,\"scenes\":[],\"final_scene\":\"ludo\",\"reason\":\"until-scene\","
            "\"errors\":0,\"settings\":{\"a%25b\":1,\"plyr\":4},\"settings_saved\":false,\"unsaved_keys\":[\"a%25b\",\"plyr\"],"
            "\"seed\":42}");
  // Errors caught during the run: their count, and the first messages after it.
  r.settings = {};
  r.settings_saved = true;
  r.unsaved_keys.clear();
  r.errors = 240;
  r.first_errors = {"error in b1 physics step: boom", "error in \"x\" click: \n"};
  EXPECT_EQ(ludo::app::to_json(r),
            "{\"frames\":60,\"sim_seconds\":1.0,\"scenes\":[],\"final_scene\":\"ludo\",\"reason\":\"until-scene\","
            "\"errors\":240,\"first_errors\":[\"error in b1 physics step: boom\",\"error in \\\"x\\\" click: \\u000a\"],"
            "\"settings\":{},\"seed\":42}");
}

}  // namespace

TEST(AppJson, SettingsKeysStayDistinctAndReadBack) {
  ludo::app::Report r;
  r.settings = {{"\xff", 1}, {"\xfe", 2}, {"%FF", 3}, {"caf\xc3\xa9 au lait", 4}, {"a\"b", 5}};
  std::string j = ludo::app::to_json(r);
  auto at = j.find("\"settings\":{");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(j.substr(at, j.find('}', at) - at + 1),
            "\"settings\":{\"%25FF\":3,\"a\\\"b\":5,\"caf\xc3\xa9 au lait\":4,\"%FE\":2,\"%FF\":1}");
}
