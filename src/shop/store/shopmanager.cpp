/*
 * Switches the shop's objects on and off: the two tab contents, the detail pages and the theme
 * screen. A tab click changes only which content is active; the per-frame update reads that state
 * back and brings the selected tab button and the title in line with it. The first update closes
 * the shop, unless shopopen() ran before it.
 */
#include "shop/store/shopmanager.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

namespace {
// Scene references may be unset; a null object is skipped, so a shop without a theme screen, for
// example, still opens and closes.
void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
}  // namespace

void shopmanager::onUpdate() {
  if (!closedAtStart_) {
    // Every card has had its first frame by now (first frames all run before any update).
    closedAtStart_ = true;
    shopclose();
    return;
  }
  // An unset Trails counts as the ball tab being on show.
  const bool trailsShown = Trails && Trails->activeInHierarchy();
  Selectable* tab = trailsShown ? TrailsBtn : BallButton;
  // A tab button that has lost the selection to another control gets it back on the next frame.
  if (tab && !tab->isSelected()) tab->select();
  if (title) title->setText(trailsShown ? "TRAILS" : "BALLS");
}

void shopmanager::Onclickno(int index) {
  if (index < 0 || index >= static_cast<int>(custom.size())) {
    log::error("shopmanager: no detail page {}", index);
    return;
  }
  setShown(panel, true);
  // One pass shows the wanted page and hides the others, so going from page 0 to page 2 needs no
  // close() in between.
  for (std::size_t i = 0; i < custom.size(); ++i) setShown(custom[i], static_cast<int>(i) == index);
}

void shopmanager::close() {
  setShown(panel, false);
  for (GameObject* page : custom) setShown(page, false);
}

void shopmanager::shopclose() {
  gameObject().setActive(false);
  setShown(Balls, true);
  setShown(Trails, false);
  // Nothing of the last visit stays open.
  close();
  closeThemes();
}

void shopmanager::shopopen() {
  closedAtStart_ = true;  // opened before its first update: stay open
  gameObject().setActive(true);
}

void shopmanager::onClickTab(int tab) {
  setShown(Balls, tab == 0);
  setShown(Trails, tab != 0);
}

void shopmanager::openThemes() { setShown(themes, true); }

void shopmanager::closeThemes() { setShown(themes, false); }

void registerShopManager() {
  ClassRegistry::instance()
      .add<shopmanager>("shopmanager")
      .field("Balls", &shopmanager::Balls)
      .field("Trails", &shopmanager::Trails)
      .field("BallButton", &shopmanager::BallButton)
      .field("TrailsBtn", &shopmanager::TrailsBtn)
      .field("title", &shopmanager::title)
      .field("panel", &shopmanager::panel)
      .field("custom", &shopmanager::custom)
      .field("themes", &shopmanager::themes)
      .method("Onclickno", &shopmanager::Onclickno)
      .method("close", &shopmanager::close)
      .method("shopclose", &shopmanager::shopclose)
      .method("shopopen", &shopmanager::shopopen)
      .method("onClickTab", &shopmanager::onClickTab)
      .method("openThemes", &shopmanager::openThemes)
      .method("closeThemes", &shopmanager::closeThemes);
}

}  // namespace pinrova
