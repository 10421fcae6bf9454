/*
 * Hands the automation driver scripts as text and checks both the verdict of loadText and the
 * message error() holds afterwards. Bad scripts must be refused with the script's name and the
 * reason, and one small valid script must still load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/automation_driver.hpp"

namespace pinrova {
namespace {

using ::testing::HasSubstr;

TEST(AutomationScript, ABrokenOrDeeplyNestedScriptIsRefusedWithItsName) {
  struct Case {
    std::string text;
    const char* mentions;
  };
  // Checking and copying steps recurses once per level: a script this deep would overflow the stack.
  const std::string deep = R"({"steps": [], "settings": {"a": )" + std::string(100000, '[') +
                           std::string(100000, ']') + "}}";
  // The last case is sound JSON with an action the driver refuses, and its message counts steps
  // from 1.
  const Case cases[] = {
      {R"({"steps": [)", "not valid JSON"},
      {deep, "nested deeper than 64 levels"},
      {R"({"steps": [{"do": "jump"}]})", "step 1"},
  };
  for (const Case& c : cases) {
    AutomationDriver driver;
    EXPECT_FALSE(driver.loadText(c.text, "script.json"));
    EXPECT_THAT(driver.error(), HasSubstr("script.json: "));
    EXPECT_THAT(driver.error(), HasSubstr(c.mentions));
  }
  AutomationDriver driver;
  EXPECT_TRUE(driver.loadText(R"({"steps": [{"do": "wait", "seconds": 0.1}]})", "script.json")) << driver.error();
}

}  // namespace
}  // namespace pinrova
