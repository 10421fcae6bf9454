/*
 * Checks the reader that fills a struct from a JSON object through a table of keys and member
 * pointers. sampleRecord() builds the table, and read() takes a document, a target and optional
 * limits and returns a result whose error text is empty on success. The tests cover accepted
 * values, the exact wording of type errors, documents refused as a whole, and the caps on size and
 * nesting. Throughout, a refused document must leave the target as it was.
 */
#include "platform/core/json_record.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pinrova {
namespace {

using ::testing::HasSubstr;

// One member for each kind of value under test. Most defaults are distinctive, so a field that was
// left alone can be told from one that was filled.
struct Sample {
  std::string Banner = "default banner";
  int showno = 7;
  float speed = 1.5f;
  double ratio = 0.25;
  bool enabled = false;
  std::vector<int> scores = {1};
  std::vector<std::string> names;
  std::vector<std::vector<float>> grid;
};

JsonRecord<Sample> sampleRecord() {
  JsonRecord<Sample> record;
  record.field("Banner", &Sample::Banner)
      .field("showno", &Sample::showno)
      .field("speed", &Sample::speed)
      .field("ratio", &Sample::ratio)
      .field("enabled", &Sample::enabled)
      .field("scores", &Sample::scores)
      .field("names", &Sample::names)
      .field("grid", &Sample::grid);
  return record;
}

TEST(JsonRecord, FillsEveryDeclaredFieldByItsExactKey) {
  Sample s;
  const JsonReadResult result = sampleRecord().read(R"({
    "Banner": "ca-app-pub-1/2", "showno": -3, "speed": 2, "ratio": 0.5, "enabled": true,
    "scores": [10, 20], "names": ["Ann", "Bo"], "grid": [[1.5], []], "other": {"ignored": [1]}
  })", s);

  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(s.Banner, "ca-app-pub-1/2");
  EXPECT_EQ(s.showno, -3);
  EXPECT_FLOAT_EQ(s.speed, 2.0f);  // an integer is a fine number
  EXPECT_DOUBLE_EQ(s.ratio, 0.5);
  EXPECT_TRUE(s.enabled);
  // The array replaces the default {1}; it is not appended to it.
  EXPECT_EQ(s.scores, (std::vector<int>{10, 20}));
  EXPECT_EQ(s.names, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(s.grid, (std::vector<std::vector<float>>{{1.5f}, {}}));
}

TEST(JsonRecord, MissingAndDifferentlyCasedKeysKeepTheDefaults) {
  Sample s;
  const JsonReadResult result = sampleRecord().read(R"({"banner": "x", "SHOWNO": 1, "enabled": true})", s);

  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(s.Banner, "default banner");
  EXPECT_EQ(s.showno, 7);
  EXPECT_EQ(s.scores, std::vector<int>{1});
  EXPECT_TRUE(s.enabled);
}

TEST(JsonRecord, WrongTypeNamesTheFieldAndLeavesTheRecordUntouched) {
  struct Case {
    const char* document;
    const char* expected;
  };
  // Integers are checked against the range of int, so 3000000000 is refused for exceeding
  // 2147483647, and 1e300 is too large for a float. Element numbers start at 0 and nest: in [[1],
  // ["a"]] the bad value is element 0 of element 1.
  const Case cases[] = {
      {R"({"Banner": "set first", "showno": "4"})", R"(field "showno": expected an integer, got string)"},
      {R"({"showno": 1.5})", R"(field "showno": expected an integer, got a fractional number)"},
      {R"({"showno": 3000000000})", R"(field "showno": integer 3000000000 is out of range)"},
      {R"({"showno": -3000000000})", R"(field "showno": integer -3000000000 is out of range)"},
      {R"({"Banner": null})", R"(field "Banner": expected a string, got null)"},
      {R"({"enabled": 1})", R"(field "enabled": expected a boolean, got number)"},
      {R"({"speed": "fast"})", R"(field "speed": expected a number, got string)"},
      {R"({"speed": 1e300})", R"(field "speed": number 1e+300 is out of range)"},
      {R"({"scores": 5})", R"(field "scores": expected an array, got number)"},
      {R"({"scores": [1, true]})", R"(field "scores": element 1: expected an integer, got boolean)"},
      {R"({"grid": [[1], ["a"]]})", R"(field "grid": element 1: element 0: expected a number, got string)"},
  };
  for (const Case& c : cases) {
    Sample s;
    const JsonReadResult result = sampleRecord().read(c.document, s);
    EXPECT_EQ(result.error, c.expected) << c.document;
    // In the first case Banner is valid and only showno is wrong, yet Banner keeps its default:
    // values reach the target only once the whole document has been accepted.
    EXPECT_EQ(s.Banner, "default banner") << c.document;
  }
}

TEST(JsonRecord, DocumentsThatAreNotOneObjectAreErrors) {
  struct Case {
    std::string document;
    const char* expected;
  };
  // The byte \xff can never occur in UTF-8, and a second object after the first is an error too.
  // The last document would be a valid empty object, but 2000 spaces and 2 braces make 2002 bytes.
  const Case cases[] = {
      {"", "document is empty"},
      {" \n\t ", "document is empty"},
      {"[1, 2]", "document is not a JSON object but array"},
      {"42", "document is not a JSON object but number"},
      {"null", "document is not a JSON object but null"},
      {R"({"showno": )", "not valid JSON: parse error"},
      {R"({"showno": 1} {})", "not valid JSON: parse error"},
      {"{\"Banner\": \"\xff\"}", "not valid JSON: parse error"},
      {std::string(2000, ' ') + "{}", "document is 2002 bytes, over the limit of 1024"},
  };
  for (const Case& c : cases) {
    Sample s;
    const JsonReadResult result = sampleRecord().read(c.document, s, {.maxBytes = 1024});
    // Compares a part of the message, because the parser adds its own details after "parse error".
    EXPECT_THAT(result.error, HasSubstr(c.expected)) << c.document.substr(0, 40);
    EXPECT_EQ(s.showno, 7);
  }
}

TEST(JsonRecord, NestingIsCappedAtTheLimitWithoutOverflowingTheStack) {
  Sample s;
  // The outer object counts as the first level. In {"scores": [1]} the array is the second and
  // fits; in [[1]] the inner array is the third.
  const JsonLimits twoLevels{.maxDepth = 2};
  EXPECT_TRUE(sampleRecord().read(R"({"scores": [1]})", s, twoLevels).ok());
  EXPECT_EQ(sampleRecord().read(R"({"scores": [[1]]})", s, twoLevels).error,
            "document is nested deeper than 2 levels");

  // Deep enough that building, copying or printing it level by level would exhaust the stack.
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The size limit is raised to 2097152 bytes, well above the 200000 or so brackets, so that the
  // refusal comes from the depth.
  EXPECT_EQ(sampleRecord().read(deep, s, {.maxBytes = 2 << 20}).error, "document is nested deeper than 32 levels");
  // The brackets are never closed, so the document is both too deep and malformed; either error
  // will do.
  const std::string deepAndBroken = "{\"a\":" + std::string(100000, '[');
  EXPECT_FALSE(sampleRecord().read(deepAndBroken, s, {.maxBytes = 2 << 20}).ok());
}

}  // namespace
}  // namespace pinrova
