/*
 * Checks that script classes can be reached by name at run time: the registry finds a class, reads
 * its fields as JSON and calls its methods with loosely typed arguments. The fixture puts a Probe
 * on an object in a small scene and keeps Probe's class info for the tests. Probe lists its calls
 * in a static vector and the log is captured, so a test can see both what ran and why something
 * was refused.
 */
#include "platform/scene/class_registry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/scene/test_scripts.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test::Probe;
using test::Recorder;

class ClassRegistryTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so Probe is already registered when it is
  // looked up. The call list is static and would otherwise carry entries over from an earlier
  // test.
  ClassRegistryTest() {
    log::setEchoToStderr(false);
    Probe::calls.clear();
    info = ClassRegistry::instance().find("Probe");
  }
  ~ClassRegistryTest() override { log::setEchoToStderr(true); }

  nlohmann::json read(std::string_view field) const { return ClassRegistry::instance().readField(*info, &probe, field); }

  // First, so the classes are known before the members below attach their scripts.
  const bool registered = (test::registerTestScripts(), true);
  // Declared before the scene, so it also captures lines logged while the scene is built. The two
  // references further down point into the scene, which therefore has to precede them.
  log::Capture logs;
  Scene scene{"test"};
  GameObject& object = scene.createObject("Main");
  Probe& probe = object.addComponent<Probe>();
  const ClassInfo* info = nullptr;
};

TEST_F(ClassRegistryTest, FindsAClassByNameAndByType) {
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "Probe");
  EXPECT_EQ(ClassRegistry::instance().find<Probe>(), info);
  EXPECT_EQ(probe.classInfo(), info);
  EXPECT_EQ(probe.className(), "Probe");
  EXPECT_TRUE(info->isScript);
  EXPECT_EQ(ClassRegistry::instance().find("probe"), nullptr);
}

TEST_F(ClassRegistryTest, ReadsInstanceAndStaticFieldsAsJson) {
  GameObject& other = scene.createObject("Other", &object);
  probe.count = 7;
  probe.speed = 2.5f;
  probe.flag = true;
  probe.label = "hi";
  probe.scores = {1, 2, 3};
  probe.perPlayer = {{{1}, {}, {2, 3}, {4}}};
  probe.offset = {0.5f, 0, -1};
  probe.target = &other;
  probe.recorder = &other.addComponent<Recorder>();
  Probe::sharedCount = 4;
  Probe::sharedArray = {9, 8, 7};

  using nlohmann::json;
  // A reference reads as the path of the object it leads to, so a GameObject pointer and a
  // component on that object give the same text. The fractions have exact binary forms; 0.1f, for
  // one, would not equal the double 0.1.
  const std::pair<const char*, json> expected[] = {
      {"count", 7},
      {"speed", 2.5},
      {"flag", true},
      {"label", "hi"},
      {"scores", json::array({1, 2, 3})},
      {"perPlayer", json::parse("[[1], [], [2, 3], [4]]")},
      {"offset", json::array({0.5, 0.0, -1.0})},
      {"target", "Main/Other"},
      {"recorder", "Main/Other"},
      {"sharedCount", 4},
      {"sharedArray", json::array({9, 8, 7})},
  };
  for (const auto& [field, value] : expected) EXPECT_EQ(read(field), value) << field;

  // Static fields need no instance.
  EXPECT_EQ(ClassRegistry::instance().readField(*info, nullptr, "sharedCount"), 4);
  EXPECT_TRUE(info->field("sharedCount")->isStatic);
  // A null reference reads as null, just as an unknown field does; the empty log checked below
  // tells the two apart.
  probe.target = nullptr;
  EXPECT_TRUE(read("target").is_null());
  EXPECT_THAT(logs.lines(), IsEmpty());
}

TEST_F(ClassRegistryTest, UnknownFieldOrMissingInstanceIsALogLineAndNull) {
  EXPECT_TRUE(read("Count").is_null());
  EXPECT_TRUE(logs.contains("Probe has no field 'Count'"));
  EXPECT_TRUE(ClassRegistry::instance().readField(*info, nullptr, "count").is_null());
  EXPECT_TRUE(logs.contains("Probe.count is an instance field and no instance was given"));
}

TEST_F(ClassRegistryTest, CallsMethodsByNameConvertingOrRefusingTheArgument) {
  struct Case {
    const char* method;
    MethodArg arg;
    const char* expectedCall;  // null: refused
  };
  // Numbers and bools convert into each other, with 2.6 rounding to 3 instead of being cut to 2,
  // and a missing argument becomes 0 or an empty string. Text is not parsed, so "3" is refused for
  // an int, and a number is not turned into text.
  const Case cases[] = {
      {"bump", std::monostate{}, "bump"},
      {"bump", 5, "bump"},  // a method without an argument ignores one given
      {"add", 3, "add 3"},
      {"add", 2.6f, "add 3"},
      {"add", true, "add 1"},
      {"add", std::monostate{}, "add 0"},
      {"add", std::string("3"), nullptr},
      {"scale", 2, "scale 2.000000"},
      {"scale", 0.5f, "scale 0.500000"},
      {"scale", std::string("x"), nullptr},
      {"setFlag", 0, "setFlag false"},
      {"setFlag", true, "setFlag true"},
      {"setFlag", std::string("true"), nullptr},
      {"rename", std::string("Ann"), "rename Ann"},
      {"rename", std::monostate{}, "rename "},
      {"rename", 5, nullptr},
      {"Bump", std::monostate{}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Cleared for each case, so an empty list after a refusal shows that the method body was not
    // entered.
    Probe::calls.clear();
    const bool ran = ClassRegistry::instance().callMethod(probe, c.method, c.arg);
    if (c.expectedCall) {
      EXPECT_TRUE(ran);
      EXPECT_THAT(Probe::calls, ElementsAre(c.expectedCall));
    } else {
      EXPECT_FALSE(ran);
      EXPECT_THAT(Probe::calls, IsEmpty());
    }
  }
  EXPECT_TRUE(logs.contains("Probe.add takes int; the argument given cannot stand for it"));
  EXPECT_TRUE(logs.contains("Probe has no method 'Bump'"));
}

// Nothing adds this class to the registry, so its objects have no class info and the log line has
// no name to give.
class Unregistered : public Behaviour {};

TEST_F(ClassRegistryTest, MethodOfAnUnregisteredClassIsALogLine) {
  Unregistered& u = object.addComponent<Unregistered>();
  EXPECT_EQ(u.classInfo(), nullptr);
  EXPECT_FALSE(ClassRegistry::instance().callMethod(u, "bump", std::monostate{}));
  EXPECT_TRUE(logs.contains("an unregistered class has no method 'bump'"));
}

// A subclass reaches its base's members through its own name.
class SpecialProbe : public Probe {
 public:
  int extra = 1;
};

TEST_F(ClassRegistryTest, InheritedBindingsAreReachedThroughTheSubclass) {
  ClassRegistry::instance().add<SpecialProbe>("SpecialProbe").inherits<Probe>().field("extra", &SpecialProbe::extra);
  const ClassInfo* special = ClassRegistry::instance().find("SpecialProbe");
  SpecialProbe& s = scene.createObject("Special").addComponent<SpecialProbe>();
  s.count = 11;
  EXPECT_EQ(ClassRegistry::instance().readField(*special, &s, "count"), 11);
  EXPECT_EQ(ClassRegistry::instance().readField(*special, &s, "extra"), 1);
  EXPECT_TRUE(special->isA(*info));
  EXPECT_FALSE(info->isA(*special));
  // No class info is passed here, so 'add', bound on Probe, has to be found from the object's own
  // class by way of inherits.
  EXPECT_TRUE(ClassRegistry::instance().callMethod(s, "add", 4));
  EXPECT_THAT(Probe::calls, ElementsAre("add 4"));
  // A field typed as the base finds the subclass on an object.
  EXPECT_EQ(findComponentOfType(s.gameObject(), typeid(Probe)), &s);
}

}  // namespace
}  // namespace pinrova
