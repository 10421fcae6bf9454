/*
 * Loads scene JSON through loadSceneFile and checks both outcomes: a scene whose objects, fields,
 * references and bindings hold the expected values, or a null pointer with a message in the
 * SceneLoadError argument. Scripts registered by name let a file create Recorder and Probe
 * components, whose callbacks and method calls land in two process-wide lists. Loading and waking
 * are separate steps: loadSceneFile builds the tree, and lifecycle callbacks wait for awakeAll.
 * Failing inputs are rows of one table, each written to a temporary directory and loaded by the
 * same parameterized test, which looks for fragments of the message.
 */
#include "platform/scene/scene_loader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/scene/test_scripts.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using test::journal;
using test::Probe;
using test::Recorder;

const std::filesystem::path kDemoScene = std::filesystem::path(PINROVA_SOURCE_DIR) / "tests/fixtures/scenes/demo.json";

// The journal and Probe::calls are static and outlive a test, so they are emptied before each one;
// otherwise lines from an earlier test would break the exact comparisons. The echo flag is set
// back to true in the destructor for the same reason: it would carry over into later tests.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    test::registerTestScripts();
    log::setEchoToStderr(false);
    journal().clear();
    Probe::calls.clear();
  }
  ~SceneLoaderTest() override { log::setEchoToStderr(true); }

  // Members are initialized before the constructor body runs, so the capture already exists when
  // the scripts are registered.
  log::Capture logs;
};

TEST_F(SceneLoaderTest, GoodFileBuildsTheTreeWithItsFieldsAndReferences) {
  SceneLoadError error;
  std::unique_ptr<Scene> scene = loadSceneFile(kDemoScene, "demo", nullptr, error);
  ASSERT_NE(scene, nullptr) << error.message;
  EXPECT_EQ(scene->name(), "demo");
  EXPECT_THAT(journal(), IsEmpty()) << "no callback before the scene is awoken";

  GameObject* main = scene->find("Main");
  GameObject* play = scene->findIncludingInactive("Canvas/Menu/Play");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(play, nullptr);
  // Asserted rather than expected, because the next line indexes roots()[1].
  ASSERT_EQ(scene->roots().size(), 2u);
  EXPECT_EQ(scene->roots()[1]->name(), "Canvas");
  EXPECT_EQ(scene->find("Canvas/Menu/Play"), nullptr) << "Menu starts inactive";
  EXPECT_FALSE(play->activeInHierarchy()) << "and so does what is below it";
  EXPECT_EQ(main->tag(), "GameController");
  EXPECT_EQ(main->layer(), 3);
  EXPECT_EQ(main->transform().localPosition(), glm::vec3(1, 2, 3));
  // The angle is compared with a tolerance because it comes back from a floating-point conversion,
  // while position and scale are expected to be exactly the numbers set.
  EXPECT_NEAR(main->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(main->transform().localScale(), glm::vec3(2));
  // position() is in world space, so the 4 includes Main's own y of 2 and its scale of 2, not just
  // Arm's local offset.
  EXPECT_NEAR(scene->find("Main/Arm")->transform().position().y, 4.0f, 1e-5f);
  EXPECT_EQ(main->rectTransform(), nullptr);
  ASSERT_NE(play->rectTransform(), nullptr);
  EXPECT_EQ(play->rectTransform()->sizeDelta(), glm::vec2(300, 80));
  EXPECT_EQ(play->rectTransform()->anchoredPosition(), glm::vec2(0, -100));
  EXPECT_EQ(play->rectTransform()->pivot(), glm::vec2(0.5f, 0));

  const Probe* probe = main->getComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->speed, 2.5f);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->label, "hello");
  EXPECT_THAT(probe->scores, ElementsAre(1, 2, 3));
  // perPlayer is a fixed array of four vectors, so slots 1 and 3 prove that inner lists of
  // different lengths land at their own index.
  EXPECT_THAT(probe->perPlayer[1], ElementsAre(2, 3));
  EXPECT_THAT(probe->perPlayer[3], ElementsAre(4, 5, 6));
  EXPECT_EQ(probe->offset, glm::vec3(0.5f, 0, -1));
  // The reference resolves to an object below the inactive Menu, so the loader's path lookup has
  // to include inactive objects, unlike Scene::find.
  EXPECT_EQ(probe->target, play);
  EXPECT_EQ(probe->recorder, main->getComponent<Recorder>());

  const Probe* button = play->getComponent<Probe>();
  EXPECT_FALSE(button->enabled());
  // The three bindings are told apart by where they leave a trace: two write to Probe::calls and
  // the third, a Recorder's ping on Play, writes to the journal.
  ASSERT_EQ(button->onClick.size(), 3u);
  EXPECT_TRUE(scene->hasTemplate("Pin"));

  scene->awakeAll();
  // Play sits under an inactive parent, so waking the scene gives its Recorder neither a created
  // nor a shown callback.
  EXPECT_THAT(journal(), ElementsAre("Main created", "Main shown"));
  // Bindings do not depend on the state of the scripts involved: the list belongs to a disabled
  // Probe, and ping still reaches a Recorder that has had no created callback.
  callAll(button->onClick);
  EXPECT_THAT(Probe::calls, ElementsAre("add 2", "rename go"));
  EXPECT_THAT(journal(), ElementsAre("Main created", "Main shown", "Play ping"));
  EXPECT_THAT(logs.lines(), IsEmpty());
}

TEST_F(SceneLoaderTest, BindingToADestroyedTargetIsALogLine) {
  SceneLoadError error;
  std::unique_ptr<Scene> scene = loadSceneFile(kDemoScene, "demo", nullptr, error);
  ASSERT_NE(scene, nullptr);
  const Probe* button = scene->findIncludingInactive("Canvas/Menu/Play")->getComponent<Probe>();
  // No frame ends between this call and callAll, so a binding has to notice the destruction at
  // once. The button pointer stays usable because Play belongs to the Canvas tree, not to Main.
  scene->destroy(*scene->find("Main"));
  callAll(button->onClick);
  EXPECT_THAT(Probe::calls, IsEmpty());
  EXPECT_TRUE(logs.contains("binding Probe.add: its target object is gone"));
}

// A file with one mistake, and the pieces its message must hold besides the file name.
struct BrokenFile {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits or underscores, as GoogleTest requires.
  const char* what;
  std::string text;
  std::vector<std::string> mentions;
};

const char* const kBall = R"({"name": "Canvas", "children": [{"name": "Ball", "components": [%s]}]})";

// Puts the component text inside Ball, a child of Canvas, which is why the expected messages start
// with "Canvas/Ball". The marker is replaced as plain text rather than through a printf call, so
// the component may contain any characters. If kBall lost its "%s", find would return npos and
// replace would throw std::out_of_range.
std::string ballWith(const std::string& component) {
  std::string text = kBall;
  text.replace(text.find("%s"), 2, component);
  return R"({"objects": [)" + text + "]}";
}

class BrokenSceneFiles : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenFile> {};

// The full path followed by ": " is required for each row, and the row's own pieces are searched
// for one by one, so their order in the message is not checked.
TEST_P(BrokenSceneFiles, GiveOneMessageNamingFileObjectAndField) {
  const test::TempDir dir;
  const std::filesystem::path file = dir.write("broken.json", GetParam().text);
  SceneLoadError error;
  EXPECT_EQ(loadSceneFile(file, "broken", nullptr, error), nullptr);
  EXPECT_THAT(error.message, HasSubstr(file.string() + ": "));
  for (const std::string& piece : GetParam().mentions) EXPECT_THAT(error.message, HasSubstr(piece));
  EXPECT_THAT(journal(), IsEmpty());
}

// Rows run from whole-file mistakes through component fields, references and bindings to object
// and rect keys. Indices in messages count from zero: in perPlayer [[1], [2, "x"]] the bad value
// is item 1 of list 1, hence "[1]: [1]: expected an integer". Limits are tested just past the edge
// where that is practical: five lists for an array of four, layer 32 for a range of 0-31.
// Misspelled keys such as 'cuont' and 'positon' must be errors, since ignoring them would silently
// leave a default value in place.
INSTANTIATE_TEST_SUITE_P(
    SceneFiles, BrokenSceneFiles,
    ::testing::Values(
        BrokenFile{"Truncated", R"({"objects": [{"name": "Ball", "components": [)", {"not valid JSON"}},
        BrokenFile{"Empty", "", {"not valid JSON"}},
        BrokenFile{"NotAnObject", "[1, 2, 3]", {"must be a JSON object"}},
        // Copying a tree this deep level by level would overflow the stack.
        BrokenFile{"NestedTooDeep",
                   R"({"templates": {"t": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
                   {"nested deeper than 256 levels"}},
        BrokenFile{"ObjectsNotAnArray", R"({"objects": {"name": "Ball"}})", {"\"objects\" must be an array"}},
        BrokenFile{"UnknownTopLevelKey", R"({"objects": [], "object": []})", {"unknown top-level key 'object'"}},
        BrokenFile{"UnknownComponentType", ballWith(R"({"type": "NoSuchScript"})"),
                   {"Canvas/Ball: NoSuchScript: ", "unknown component or script type"}},
        BrokenFile{"ComponentWithoutType", ballWith(R"({"count": 1})"), {"Canvas/Ball: components: "}},
        BrokenFile{"UnknownField", ballWith(R"({"type": "Probe", "cuont": 1})"),
                   {"Canvas/Ball: Probe.cuont: ", "'Probe' has no field 'cuont'"}},
        BrokenFile{"WrongFieldType", ballWith(R"({"type": "Probe", "count": "seven"})"),
                   {"Canvas/Ball: Probe.count: ", "expected an integer"}},
        BrokenFile{"WrongTypeDeepInANestedArray", ballWith(R"({"type": "Probe", "perPlayer": [[1], [2, "x"]]})"),
                   {"Canvas/Ball: Probe.perPlayer: ", "[1]: [1]: expected an integer"}},
        BrokenFile{"ArrayTooLong", ballWith(R"({"type": "Probe", "perPlayer": [[], [], [], [], []]})"),
                   {"Probe.perPlayer: ", "at most 4 items"}},
        BrokenFile{"EnabledNotABoolean", ballWith(R"({"type": "Probe", "enabled": 1})"),
                   {"Canvas/Ball: Probe.enabled: "}},
        BrokenFile{"DanglingReference", ballWith(R"({"type": "Probe", "target": "Canvas/Nope"})"),
                   {"Canvas/Ball: Probe.target: ", "no object at path 'Canvas/Nope'"}},
        BrokenFile{"ReferenceToAnObjectWithoutTheComponent", ballWith(R"({"type": "Probe", "recorder": "Canvas"})"),
                   {"Canvas/Ball: Probe.recorder: ", "no component of the expected type"}},
        BrokenFile{"BindingToAnUnknownMethod",
                   ballWith(R"({"type": "Probe", "onClick": [{"target": "Canvas/Ball", "method": "nope"}]})"),
                   {"Canvas/Ball: Probe.onClick: ", "no script with a method 'nope'"}},
        BrokenFile{"BindingToAnUnknownScript",
                   ballWith(R"({"type": "Probe", "onClick": [{"target": "Canvas/Ball", "script": "Ghost", "method": "bump"}]})"),
                   {"Canvas/Ball: Probe.onClick: ", "no script 'Ghost'"}},
        BrokenFile{"BindingToAMethodTheScriptLacks",
                   ballWith(R"({"type": "Probe", "onClick": [{"target": "Canvas/Ball", "script": "Probe", "method": "nope"}]})"),
                   {"Canvas/Ball: Probe.onClick: ", "'Probe' has no method 'nope'"}},
        BrokenFile{"BindingWithAnArgumentOfTheWrongKind",
                   ballWith(R"({"type": "Probe", "onClick": [{"target": "Canvas/Ball", "method": "add", "arg": "two"}]})"),
                   {"Canvas/Ball: Probe.onClick: ", "'add' takes int"}},
        BrokenFile{"BindingWithoutATarget", ballWith(R"({"type": "Probe", "onClick": [{"method": "bump"}]})"),
                   {"Canvas/Ball: Probe.onClick: "}},
        BrokenFile{"NameWithASlash", R"({"objects": [{"name": "Canvas", "children": [{"name": "In/Game"}]}]})",
                   {"Canvas/In/Game: name: ", "cannot contain '/'"}},
        BrokenFile{"MissingName", R"({"objects": [{"name": "Canvas", "children": [{"tag": "x"}]}]})",
                   {"Canvas/?: name: "}},
        BrokenFile{"ChildNotAnObject", R"({"objects": [{"name": "Canvas", "children": [3]}]})",
                   {"Canvas/?: ", "must be a JSON object"}},
        BrokenFile{"LayerOutOfRange", R"({"objects": [{"name": "Ball", "layer": 32}]})", {"Ball: layer: ", "0-31"}},
        BrokenFile{"LayerNotAnInteger", R"({"objects": [{"name": "Ball", "layer": "Pins"}]})", {"Ball: layer: "}},
        BrokenFile{"UnknownObjectKey", R"({"objects": [{"name": "Ball", "positon": [0, 0, 0]}]})",
                   {"Ball: ", "unknown key 'positon'"}},
        BrokenFile{"PositionOfTwoNumbers", R"({"objects": [{"name": "Ball", "position": [0, 1]}]})",
                   {"Ball: ", "position: ", "3 numbers"}},
        BrokenFile{"ActiveNotABoolean", R"({"objects": [{"name": "Ball", "active": 1}]})", {"Ball: ", "active: "}},
        BrokenFile{"RectWithAnUnknownKey", R"({"objects": [{"name": "Panel", "rect": {"size": [1, 1]}}]})",
                   {"Panel: ", "rect: unknown key 'size'"}},
        BrokenFile{"RectWithABadValue", R"({"objects": [{"name": "Panel", "rect": {"pivot": "middle"}}]})",
                   {"Panel: ", "rect.pivot: "}}),
    [](const ::testing::TestParamInfo<BrokenFile>& p) { return std::string(p.param.what); });

// An unreadable path is reported in the same way as bad content, by a null result and a filled
// message, so a caller needs one check for both.
TEST_F(SceneLoaderTest, MissingFileIsAnErrorNamingIt) {
  SceneLoadError error;
  EXPECT_EQ(loadSceneFile("/nonexistent/scene.json", "scene", nullptr, error), nullptr);
  EXPECT_THAT(error.message, HasSubstr("/nonexistent/scene.json: cannot read the scene file"));
}

}  // namespace
}  // namespace pinrova
