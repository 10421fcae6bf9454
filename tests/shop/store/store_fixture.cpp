/*
 * Builds the scene for the shop tests as a JSON document and starts a game on it. Small helpers
 * make single UI objects, larger ones assemble cards, the shop panel and the carousel from them,
 * and shopSceneDocument grafts the result onto the lane scene by object name. Components point at
 * each other through path strings such as Canvas/Shop/Balls/Cards/Ball1, so a renamed or moved
 * object needs its paths changed with it. StoreFixture hands the finished document to a
 * ControllerFixture, which it owns and through which the tests reach the running game.
 */
#include "shop/store/store_fixture.hpp"

#include <fmt/format.h>

#include "platform/prefs/preference_store.hpp"
#include "platform/scene/scene.hpp"
#include "shop/store/coin_fly.hpp"

namespace pinrova::test {

namespace {

using nlohmann::json;

json ui(const std::string& name, json components = json::array(), json children = json::array(), bool active = true) {
  return {{"name", name}, {"rect", json::object()}, {"active", active}, {"components", components}, {"children", children}};
}

// Takes the object by value and replaces its whole rect, so it can wrap a ui() call in place;
// anything already in rect is dropped.
json at(json object, float x, float y, float w = 100, float h = 100) {
  object["rect"] = {{"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
  return object;
}

// The label has to be a child named Text: the selection tests read SelectBtn/Text and expect it to
// change between Select and Selected.
json labelled(const std::string& name, json components, bool active = true) {
  return ui(name, components, json::array({ui("Text", json::array({{{"type", "Text"}, {"text", "Select"}}}))}), active);
}

json button(const std::string& name, const std::string& target, const std::string& script, const std::string& method,
            json arg = nullptr, bool active = true) {
  json click = {{"target", target}, {"script", script}, {"method", method}};
  // A null argument leaves the key out, for methods called without one such as WatchAd. Zero is
  // not null, so ball 0's select button still passes 0.
  if (!arg.is_null()) click["arg"] = arg;
  return labelled(name, json::array({{{"type", "Image"}}, {{"type", "Button"}, {"onClick", json::array({click})}}}), active);
}

json ballCard(int i) {
  const std::string path = fmt::format("{}/Ball{}", kBallCards, i);
  // Only ball 0 starts with its select button active. The others start inactive and are named as
  // Activebtn in the card's script, next to the BuyGroup it is swapped with.
  json select = button("SelectBtn", "ball", "mainScript", "setBallForPlayer", i, i == 0);
  json card = ui(fmt::format("Ball{}", i), json::array(), json::array({select}));
  if (i > 0) {
    // The price travels as the click argument of the price button; the card's script data does not
    // hold it.
    const int price = i == 1 ? kBall1Price : kBall2Price;
    card["children"].push_back(ui("BuyGroup", json::array(),
                                  json::array({button("PriceBtn", path, "ballselect", "BAllunlockbtn", price),
                                               button("AdBtn", path, "ballselect", "WatchAd")})));
    card["components"].push_back({{"type", "ballselect"}, {"no", std::to_string(i)},
                                  {"Activebtn", path + "/SelectBtn"}, {"buybtn", path + "/BuyGroup"}});
  }
  return card;
}

// Trail cards for template indices 1-4 carry trail numbers 2, 3, 5 and 8; template 0 has no card.
constexpr int kTrailNumbers[] = {2, 3, 5, 8};

// Here k is a position in kTrailNumbers, and the template index is k + 1 because template 0 has no
// card. For k = 1 the card is Trail3 and its button selects template 2.
json trailCard(int k) {
  const int number = kTrailNumbers[k];
  const std::string path = fmt::format("{}/Trail{}", kTrailCards, number);
  // Starts inactive even for trail 3, so the open look that card has on a new install must come
  // from the scripts, not from this document.
  json select = button("SelectBtn", "Canvas/Shop/Trails", "PrefabManager", "SelectTrail", k + 1, false);
  // The two buttons pass different things: the price button the cost of 300, the advert button the
  // trail number.
  json buy = ui("BuyGroup", json::array(), json::array({button("PriceBtn", path, "trailselect", "Trailunlockbtn", 300),
                                                         button("AdBtn", path, "trailselect", "WatchAdTrail", number)}));
  return ui(fmt::format("Trail{}", number),
            json::array({{{"type", "trailselect"}, {"trailIndex", std::to_string(number)}, {"Activebtn", path + "/SelectBtn"},
                          {"buybtn", path + "/BuyGroup"}}}),
            json::array({select, buy}));
}

json shopPanel() {
  json balls = json::array();
  for (int i = 0; i < 3; ++i) balls.push_back(ballCard(i));
  json trails = json::array();
  for (int k = 0; k < 4; ++k) trails.push_back(trailCard(k));
  // The buttons list runs parallel to trailTemplates, and the leading null holds the slot of
  // template 0. Without it each card's button would be marked for the template before its own.
  json chooser = {{"type", "PrefabManager"},
                  {"trailTemplates", {"TrailA", "TrailB", "TrailC", "TrailD", "TrailE"}},
                  {"parentObject", "ball"},
                  {"selected", "Shop/selected"},
                  {"defaultSprite", "Shop/select"},
                  {"buttons", json::array({nullptr})}};  // template 0 has no card
  for (int k = 0; k < 4; ++k) chooser["buttons"].push_back(fmt::format("{}/Trail{}/SelectBtn", kTrailCards, kTrailNumbers[k]));
  // Trail 3 is not in this loop because its two references use the keys at3 and dt3, set below.
  for (int number : {2, 5, 8}) {
    chooser[fmt::format("a{}", number)] = fmt::format("{}/Trail{}/SelectBtn", kTrailCards, number);
    chooser[fmt::format("d{}", number)] = fmt::format("{}/Trail{}/BuyGroup", kTrailCards, number);
  }
  chooser["at3"] = fmt::format("{}/Trail3/SelectBtn", kTrailCards);
  chooser["dt3"] = fmt::format("{}/Trail3/BuyGroup", kTrailCards);

  // The page order here matches the manager's custom list, so Onclickno(1) shows Page1. Both pages
  // and the panel start inactive.
  json pages = json::array({ui("Page0", json::array(), json::array(), false), ui("Page1", json::array(), json::array(), false)});
  json manager = {{"type", "shopmanager"},
                  {"Balls", "Canvas/Shop/Balls"},
                  {"Trails", "Canvas/Shop/Trails"},
                  {"BallButton", "Canvas/Shop/BallsTab"},
                  {"TrailsBtn", "Canvas/Shop/TrailsTab"},
                  {"title", "Canvas/Shop/Title"},
                  {"panel", "Canvas/Shop/Panel"},
                  {"custom", {"Canvas/Shop/Panel/Page0", "Canvas/Shop/Panel/Page1"}}};
  // The lists run in parallel and theme numbers count from 1, so theme 2 takes the second entry of
  // each: tint (0.5, 0.4, 1, 1), light (0.2, 0.3, 1) and intensity 2.5.
  json themes = {{"type", "ThemeManager"},
                 {"activeimg", {"Canvas/Shop/Themes/Theme1", "Canvas/Shop/Themes/Theme2"}},
                 {"sp", "Shop/themeOn"},
                 {"defalutsp", "Shop/themeOff"},
                 {"lane", "lane"},
                 {"keyLight", "keyLight"},
                 {"laneTints", {{1, 1, 1, 1}, {0.5, 0.4, 1, 1}}},
                 {"lightColors", {{1, 1, 1}, {0.2, 0.3, 1}}},
                 {"lightIntensities", {1.0, 2.5}}};
  // Five dots stand for five items, matched by order. Five items put the snap points 0.25 apart,
  // which the bar values in the swipe tests rely on.
  json row = ui("Row", json::array(),
                json::array({at(ui("Scrollbar", json::array({{{"type", "Scrollbar"}, {"size", 0.2}}})), 0, -300, 600, 10),
                             ui("Dots", json::array(),
                                json::array({ui("Dot0", json::array({{{"type", "Image"}}})), ui("Dot1", json::array({{{"type", "Image"}}})),
                                             ui("Dot2", json::array({{{"type", "Image"}}})), ui("Dot3", json::array({{{"type", "Image"}}})),
                                             ui("Dot4", json::array({{{"type", "Image"}}}))})),
                             ui("Content",
                                json::array({{{"type", "swipe_menu"},
                                              {"scrollbar", "Canvas/Shop/Row/Scrollbar"},
                                              {"img", {"Canvas/Shop/Row/Dots/Dot0", "Canvas/Shop/Row/Dots/Dot1", "Canvas/Shop/Row/Dots/Dot2",
                                                       "Canvas/Shop/Row/Dots/Dot3", "Canvas/Shop/Row/Dots/Dot4"}},
                                              {"highlightColor", {1, 0.8, 0.2, 1}},
                                              {"defaultColor", {1, 1, 1, 0.3}}}}),
                                json::array({ui("Item0"), ui("Item1"), ui("Item2"), ui("Item3"), ui("Item4")}))}));
  json children = json::array({
      ui("Title", json::array({{{"type", "Text"}, {"text", "BALLS"}}})),
      at(ui("BallsTab", json::array({{{"type", "Image"}}, {{"type", "Button"}}})), -200, 700, 300, 100),
      at(ui("TrailsTab", json::array({{{"type", "Image"}}, {{"type", "Button"}}})), 200, 700, 300, 100),
      ui("Balls", json::array(), json::array({ui("Cards", json::array(), balls)})),
      ui("Trails", json::array({chooser}), json::array({ui("Cards", json::array(), trails)})),
      ui("Panel", json::array(), pages, false),
      ui("Themes", json::array(), json::array({ui("Theme1", json::array({{{"type", "Image"}}})), ui("Theme2", json::array({{{"type", "Image"}}}))})),
      row,
      at(ui("FlyStart"), -300, -800),
      at(ui("FlyEnd"), 300, 800),
      at(ui("FlyingCoin", json::array({{{"type", "coins"}, {"startPosition", "Canvas/Shop/FlyStart"}, {"endPosition", "Canvas/Shop/FlyEnd"}}})),
         -300, -800),
  });
  // The panel is left active on loading and its manager closes it at start, so tests must call
  // shopopen before they use anything that needs the shop on screen.
  return ui("Shop", json::array({manager, themes}), children);
}

// Eight places hold two balls each, group0 and group1, one for each set, which gives sixteen
// renderers.
json carousel() {
  json places = json::array();
  for (int place = 0; place < 8; ++place) {
    json sets = json::array();
    for (int set = 0; set < 2; ++set) {
      sets.push_back({{"name", fmt::format("group{}", set)}, {"components", json::array({{{"type", "MeshRenderer"}}})}});
    }
    places.push_back({{"name", fmt::format("ball{}", place)}, {"children", sets}});
  }
  return {{"name", "ballSelectionParent"},
          {"children", json::array({{{"name", "ballSelection"}, {"children", places}}, {{"name", "ballSelected"}},
                                    {{"name", "ballsLocked"}}})}};
}

// Returns a reference into the document so that callers edit it in place. Only direct children are
// searched, and a missing name throws, so a change to the lane scene fails here and not later in a
// test.
json& child(json& parent, const std::string& name) {
  for (json& c : parent["children"]) {
    if (c["name"] == name) return c;
  }
  throw std::runtime_error("fixture scene has no " + name);
}

// Does the same for top-level objects. The reference is lost when the objects array grows, so it
// must not be used after a push_back on that array.
json& root(json& document, const std::string& name) {
  for (json& o : document["objects"]) {
    if (o["name"] == name) return o;
  }
  throw std::runtime_error("fixture scene has no " + name);
}

}  // namespace

json shopSceneDocument() {
  json document = laneSceneDocument();
  // The ball is edited before keyLight and shopPreviewBall are appended below, since appending may
  // move the array's elements. The Canvas is looked up after those appends for the same reason.
  json& ballObject = root(document, "ball");
  for (json& component : ballObject["components"]) {
    if (component["type"] != "mainScript") continue;
    component["textures"] = {"BallTextures/0", "BallTextures/1", "BallTextures/2", "BallTextures/3"};
    component["shopobj"] = "shopPreviewBall";
    component["buttons"] = json::array();
    // Slot i belongs to ball i, the same number that card's select button passes to
    // setBallForPlayer.
    for (int i = 0; i < 3; ++i) component["buttons"].push_back(fmt::format("{}/Ball{}/SelectBtn", kBallCards, i));
    component["selected"] = "Shop/selected";
    component["defaultSprite"] = "Shop/select";
  }
  child(child(ballObject, "ballMesh"), "TextureBallSkin")["components"] = json::array({{{"type", "MeshRenderer"}}});
  root(document, "lane")["components"].push_back({{"type", "MeshRenderer"}});
  document["objects"].push_back({{"name", "keyLight"}, {"components", json::array({{{"type", "Light"}}})}});
  document["objects"].push_back({{"name", "shopPreviewBall"}, {"active", false}, {"components", json::array({{{"type", "MeshRenderer"}}})}});
  // Swaps the lane scene's whole object for the full carousel. The name stays the same, so lookups
  // by it still work.
  root(document, "ballSelectionParent") = carousel();

  json& canvas = root(document, "Canvas");
  json& ballSelect = child(canvas, "BallSelect");
  // Both additions to BallSelect come before the shop panel is appended to the Canvas, because
  // that append may move BallSelect and leave this reference dangling.
  ballSelect["children"].push_back(ui("RandomToggle", json::array({{{"type", "Toggle"}, {"isOn", true}}})));
  ballSelect["children"].push_back(ui("HelpHand"));
  canvas["children"].push_back(shopPanel());

  // Trail templates: a marked empty object each.
  document["templates"] = json::object();
  // These names must match the chooser's trailTemplates; an attached trail keeps its template's
  // name, as in ball/TrailA.
  for (const char* name : {"TrailA", "TrailB", "TrailC", "TrailD", "TrailE"}) document["templates"][name] = {{"name", name}};
  return document;
}

StoreFixture::StoreFixture(StoreOptions options) {
  coins::inst = nullptr;  // statics outlive a scene
  ControllerOptions controller;
  controller.scene = std::move(options.scene);
  controller.dataFolder = std::move(options.dataFolder);
  // Built after inst is cleared, so a value found there later belongs to this scene's coin and not
  // to an earlier test's.
  game_ = std::make_unique<ControllerFixture>(std::move(controller));
}

int StoreFixture::storedInt(const std::string& key, int fallback) {
  // Reads the preference store and not the scripts' members, so it shows what was really written.
  // The header's default fallback of -12345 makes a missing key stand out from a stored 0.
  return game_->engine().services().prefs->getInt(key, fallback);
}

}  // namespace pinrova::test
