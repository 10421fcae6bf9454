/*
 * Turns JSON scene documents into Scene objects. readSceneDocument checks and parses a file,
 * SceneBuilder checks the top level and queues the root objects, and step then works through two
 * phases: createOne makes objects and attaches components, and setFields fills those components
 * once the creation queue is empty. Both phases hold raw pointers into document_, so that member
 * must stay unchanged while the builder works. The first error text stops the build, and takeScene
 * then yields null. loadSceneFile and buildObjectTree drive the same builder to its end in one
 * call.
 */
#include "platform/scene/scene_loader.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/json_record.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"

namespace pinrova {

namespace {

// Whitelist for applyObjectKeys: a key missing here is rejected as unknown, so a new object key
// must be added here as well as handled.
const std::set<std::string, std::less<>> kObjectKeys = {"name",  "active", "tag",        "layer",   "position",
                                                        "rotation", "scale", "rect", "components", "children"};
const std::set<std::string, std::less<>> kRectKeys = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                                      "sizeDelta"};
constexpr std::size_t kMaxSceneBytes = 16u << 20;
// The game's scenes nest 26 levels; copying a document recurses once per level, so a file nested
// many thousand levels deep would overflow the stack.
constexpr int kMaxSceneDepth = 256;

// Gives "a.json: Canvas/Button: layer" for path "Canvas/Button" and field "layer"; an empty path
// prints as "(root)" and an empty field drops the last part.
std::string joinWhere(const std::string& file, const std::string& path, const std::string& field) {
  std::string out = file + ": " + (path.empty() ? "(root)" : path);
  if (!field.empty()) out += ": " + field;
  return out;
}

// A missing key counts as success and leaves out untouched, so callers load it with the default
// beforehand.
template <class V>
bool readVec(const nlohmann::json& j, const char* key, V& out, std::string& error) {
  if (!j.contains(key)) return true;
  FieldContext none;
  if (!FieldCodec<V>::fromJson(j[key], out, none, error)) {
    error = std::string(key) + ": " + error;
    return false;
  }
  return true;
}

// Applies the object's own keys (not its components' fields).
bool applyObjectKeys(const nlohmann::json& j, GameObject& object, std::string& error) {
  // Every key is checked before anything is applied, so a misspelt key is reported instead of
  // being silently ignored.
  for (const auto& [key, value] : j.items()) {
    if (!kObjectKeys.contains(key)) {
      error = "unknown key '" + key + "'";
      return false;
    }
  }
  // The comma operator stores the message and then returns false.
  if (j.contains("active") && !j["active"].is_boolean()) return error = "active: expected true or false", false;
  if (j.contains("tag") && !j["tag"].is_string()) return error = "tag: expected a string", false;
  if (j.contains("layer") && (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)) {
    return error = "layer: expected an integer 0-31", false;
  }
  if (j.contains("tag")) object.setTag(j["tag"].get<std::string>());
  if (j.contains("layer")) object.setLayer(j["layer"].get<int>());

  // Position and scale default to what the object already has, while rotation defaults to zero.
  // All three are read before the first setter runs.
  glm::vec3 position = object.transform().localPosition();
  glm::vec3 rotation{0.0f};
  glm::vec3 scale = object.transform().localScale();
  if (!readVec(j, "position", position, error) || !readVec(j, "rotation", rotation, error) ||
      !readVec(j, "scale", scale, error)) {
    return false;
  }
  object.transform().setLocalPosition(position);
  object.transform().setLocalEulerAngles(rotation);
  object.transform().setLocalScale(scale);

  if (j.contains("rect")) {
    const nlohmann::json& r = j["rect"];
    // createOne asks createObject for a rect whenever this key is present, which is why the
    // pointer is used without a null check.
    RectTransform* rect = object.rectTransform();
    if (!r.is_object()) return error = "rect: expected an object", false;
    for (const auto& [key, value] : r.items()) {
      if (!kRectKeys.contains(key)) return error = "rect: unknown key '" + key + "'", false;
    }
    glm::vec2 anchorMin = rect->anchorMin(), anchorMax = rect->anchorMax(), pivot = rect->pivot();
    glm::vec2 anchored = rect->anchoredPosition(), size = rect->sizeDelta();
    if (!readVec(r, "anchorMin", anchorMin, error) || !readVec(r, "anchorMax", anchorMax, error) ||
        !readVec(r, "pivot", pivot, error) || !readVec(r, "anchoredPosition", anchored, error) ||
        !readVec(r, "sizeDelta", size, error)) {
      // readVec has already put the key in front, so the text becomes "rect.pivot: ..." here.
      error = "rect." + error;
      return false;
    }
    rect->setAnchorMin(anchorMin);
    rect->setAnchorMax(anchorMax);
    rect->setPivot(pivot);
    rect->setAnchoredPosition(anchored);
    rect->setSizeDelta(size);
  }
  return true;
}

}  // namespace

// A constructor cannot return a failure, so a bad document only sets error_. Callers learn of it
// from failed(), and step returns false at once.
SceneBuilder::SceneBuilder(std::string sceneName, std::string fileLabel, nlohmann::json document,
                           const Services* services, Scene* fallbackScene)
    : fileLabel_(std::move(fileLabel)),
      fallbackScene_(fallbackScene),
      document_(std::move(document)),
      scene_(std::make_unique<Scene>(std::move(sceneName), services)) {
  if (!document_.is_object()) {
    error_ = fileLabel_ + ": a scene file must be a JSON object";
    return;
  }
  for (const auto& [key, value] : document_.items()) {
    if (key != "objects" && key != "templates" && key != "name") {
      error_ = fileLabel_ + ": unknown top-level key '" + key + "'";
      return;
    }
  }
  // Both branches must be lvalues: a temporary here would leave toCreate_ pointing into a dead copy.
  static const nlohmann::json kNoObjects = nlohmann::json::array();
  const nlohmann::json& objects = document_.contains("objects") ? document_["objects"] : kNoObjects;
  if (!objects.is_array()) {
    error_ = fileLabel_ + ": \"objects\" must be an array";
    return;
  }
  if (document_.contains("templates")) {
    if (!document_["templates"].is_object()) {
      error_ = fileLabel_ + ": \"templates\" must be an object mapping names to objects";
      return;
    }
    std::map<std::string, nlohmann::json, std::less<>> templates;
    for (const auto& [name, value] : document_["templates"].items()) templates[name] = value;
    scene_->setTemplates(std::move(templates));
  }
  // toCreate_ is popped from the back, so the roots go in reversed: A, B, C are pushed as C, B, A
  // and A is created first. The null parent marks a root.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) toCreate_.push_back({&*it, nullptr});
  // Count every object once, for the progress figure.
  std::vector<const nlohmann::json*> stack;
  // Walks the tree with its own stack instead of recursion. Malformed entries are counted too;
  // createOne reports them later.
  for (const auto& o : objects) stack.push_back(&o);
  while (!stack.empty()) {
    const nlohmann::json* o = stack.back();
    stack.pop_back();
    ++total_;
    if (o->is_object() && o->contains("children") && (*o)["children"].is_array()) {
      for (const auto& c : (*o)["children"]) stack.push_back(&c);
    }
  }
}

// Each object counts twice, once when created and once when filled. With 4 objects, all created
// and 2 filled, this gives 6 / 8 = 0.75. An empty scene reads 0 until step marks it finished.
float SceneBuilder::progress() const {
  if (finished_) return 1.0f;
  if (total_ == 0) return 0.0f;
  return static_cast<float>(created_ + filled_) / static_cast<float>(2 * total_);
}

// Makes one object with its components and queues its children; the components' own fields wait
// for setFields. The "?" in the early messages stands in for a name that is not usable yet.
bool SceneBuilder::createOne(const nlohmann::json& j, GameObject* parent) {
  const std::string parentPath = parent ? parent->path() + "/" : std::string();
  if (!j.is_object()) {
    error_ = joinWhere(fileLabel_, parentPath + "?", "") + ": an object must be a JSON object";
    return false;
  }
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    error_ = joinWhere(fileLabel_, parentPath + "?", "name") + ": every object needs a non-empty name";
    return false;
  }
  const std::string name = j["name"].get<std::string>();
  // Paths are split at '/' by Transform::find, so a child with a slash in its name could not be
  // found by path.
  if (name.find('/') != std::string::npos) {
    error_ = joinWhere(fileLabel_, parentPath + name, "name") + ": a name cannot contain '/'";
    return false;
  }
  GameObject& object = scene_->createObject(name, parent, j.contains("rect"));
  std::string error;
  if (!applyObjectKeys(j, object, error)) {
    error_ = joinWhere(fileLabel_, object.path(), "") + ": " + error;
    return false;
  }
  if (j.contains("components")) {
    if (!j["components"].is_array()) {
      error_ = joinWhere(fileLabel_, object.path(), "components") + ": expected an array";
      return false;
    }
    for (const auto& cj : j["components"]) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        error_ = joinWhere(fileLabel_, object.path(), "components") + ": each component needs a \"type\"";
        return false;
      }
      const std::string type = cj["type"].get<std::string>();
      const ClassInfo* info = ClassRegistry::instance().find(type);
      // A registered class can still have a null create, as Transform and RectTransform do; both
      // cases give the same message.
      if (!info || !info->create) {
        error_ = joinWhere(fileLabel_, object.path(), type) + ": unknown component or script type '" + type + "'";
        return false;
      }
      std::unique_ptr<Component> component = info->create();
      // Attach order must follow the file, because setFields pairs JSON entries with components by
      // position.
      object.attach(std::move(component), false);
    }
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) {
      error_ = joinWhere(fileLabel_, object.path(), "children") + ": expected an array";
      return false;
    }
    const auto& children = j["children"];
    // Pushed on top of the stack in reverse, so a whole subtree is created before the next
    // sibling. For A with children a1 and a2, followed by B, the order is A, a1, a2, B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) toCreate_.push_back({&*it, &object});
  }
  // The type of "active" was already checked in applyObjectKeys, so get<bool> cannot throw here.
  if (j.contains("active") && !j["active"].get<bool>()) {
    object.activeSelf_ = false;
    object.refreshActiveInHierarchy();
  }
  toFill_.push_back({&j, &object});
  return true;
}

// Runs after all objects exist. It relies on createOne having checked that "components" is an
// array of objects and that each type is known, and does not check again.
bool SceneBuilder::setFields(const Pending& pending) {
  const nlohmann::json& j = *pending.json;
  if (!j.contains("components")) return true;
  // Component order in the file matches attach order after the transform.
  const auto components = pending.object->components();
  // Slot 0 holds the transform, so the first JSON entry belongs to components[1].
  std::size_t index = 1;
  FieldContext context{scene_.get(), fallbackScene_, {}};
  for (const auto& cj : j["components"]) {
    Component& component = *components[index++];
    const ClassInfo& info = *component.classInfo();
    for (const auto& [key, value] : cj.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) {
          error_ = joinWhere(fileLabel_, pending.object->path(), info.name + ".enabled") + ": expected true or false";
          return false;
        }
        component.enabled_ = value.get<bool>();
        continue;
      }
      const FieldInfo* field = info.field(key);
      const std::string where = joinWhere(fileLabel_, pending.object->path(), info.name + "." + key);
      if (!field) {
        error_ = where + ": '" + info.name + "' has no field '" + key + "'";
        return false;
      }
      // A property registered without a setter can be looked up but not written from a scene file.
      if (!field->set) {
        error_ = where + ": the field is read-only";
        return false;
      }
      std::string error;
      context.where = where;
      if (!field->set(&component, value, context, error)) {
        error_ = where + ": " + error;
        return false;
      }
    }
  }
  return true;
}

// One unit of budget is one creation or one fill, so an object costs two. With a budget of 64 and
// 40 objects, the first call creates 40 and fills 24, and the second fills the last 16 and
// finishes.
bool SceneBuilder::step(int objectBudget) {
  if (finished_ || failed()) return false;
  for (int done = 0; done < objectBudget; ++done) {
    if (!toCreate_.empty()) {
      // The pair is copied out before the pop, and createOne may push children and reallocate the
      // vector, so a reference into it would dangle.
      auto [json, parent] = toCreate_.back();
      toCreate_.pop_back();
      ++created_;
      if (!createOne(*json, parent)) return false;
    } else if (filled_ < toFill_.size()) {
      if (!setFields(toFill_[filled_++])) return false;
    } else {
      finished_ = true;
      return false;
    }
  }
  // Notices completion when the budget runs out exactly on the last item, which saves the caller
  // an extra call.
  if (toCreate_.empty() && filled_ == toFill_.size()) finished_ = true;
  return !finished_;
}

// Hands over ownership, so a second call returns null. finished_ stays true, which keeps step from
// touching the scene that has left.
std::unique_ptr<Scene> SceneBuilder::takeScene() {
  if (!finished_ || failed()) return nullptr;
  return std::move(scene_);
}

bool readSceneDocument(const std::filesystem::path& file, nlohmann::json& out, SceneLoadError& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error.message = file.string() + ": cannot read the scene file (" + ec.message() + ")";
    return false;
  }
  // Checked before the file is opened, so an oversized file is not read into memory. The limit is
  // 16 * 1,048,576 = 16,777,216 bytes.
  if (size > kMaxSceneBytes) {
    error.message = file.string() + ": the scene file is larger than 16 MiB";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A failed open leaves the stream neither good nor at its end, so it is caught here. An empty
  // file passes and is left to the parser.
  if (!in.good() && !in.eof()) {
    error.message = file.string() + ": cannot read the scene file";
    return false;
  }
  if (JsonReadResult parsed = parseJsonValue(text.str(), out, kMaxSceneDepth, true); !parsed.ok()) {
    error.message = file.string() + ": " + parsed.error;
    return false;
  }
  return true;
}

std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string sceneName,
                                     const Services* services, SceneLoadError& error) {
  nlohmann::json document;
  if (!readSceneDocument(file, document, error)) return nullptr;
  SceneBuilder builder(std::move(sceneName), file.string(), std::move(document), services);
  // step returns false both when done and when failed, so failed() has to be asked after the loop.
  while (builder.step(1 << 20)) {
  }
  if (builder.failed()) {
    error.message = builder.error();
    return nullptr;
  }
  return builder.takeScene();
}

GameObject* buildObjectTree(Scene& scene, const nlohmann::json& objectJson, GameObject* parent,
                            const std::string& where, std::string& error) {
  // Build into a scratch scene, then move the finished tree over, so a failure leaves no half object.
  nlohmann::json document = {{"objects", nlohmann::json::array({objectJson})}};
  SceneBuilder builder("scratch", where, std::move(document), &scene.services(), &scene);
  while (builder.step(1 << 20)) {
  }
  if (builder.failed()) {
    error = builder.error();
    return nullptr;
  }
  std::unique_ptr<Scene> scratch = builder.takeScene();
  GameObject* root = scratch->roots().front();
  // The move must come before setParent, which unlinks the object from the root list of the scene
  // it is in at that moment. Passing false keeps the local pose from the JSON, now relative to the
  // parent. Without a parent the object stays a root of the target scene.
  scratch->moveRoot(*root, scene);
  if (parent) root->transform().setParent(&parent->transform(), false);
  return root;
}

}  // namespace pinrova
