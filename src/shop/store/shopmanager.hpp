#pragma once
// The shop panel: a "BALLS" and a "TRAILS" tab (the tab buttons show one content and hide the
// other through their scene bindings), a title naming the tab on show, and a detail panel with one
// page per item. Closing the shop always leaves it on the ball tab.
//
// The shop is built shown, so that every card and the trail chooser read their stored state when
// the game scene starts, and closes itself at its first frame update.

#include <vector>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;
class Selectable;
class Text;

class shopmanager : public Behaviour {
 public:
  GameObject* Balls = nullptr;   // the ball tab's content
  GameObject* Trails = nullptr;  // the trail tab's content
  Selectable* BallButton = nullptr;
  Selectable* TrailsBtn = nullptr;
  Text* title = nullptr;
  GameObject* panel = nullptr;          // the detail panel
  std::vector<GameObject*> custom;      // its pages
  GameObject* themes = nullptr;         // the theme screen, opened over the shop

  void onUpdate() override;

  void Onclickno(int index);
  void close();
  void shopclose();
  // Shows the shop (the main menu's shop button).
  void shopopen();
  // The tab buttons: 0 shows the ball tab, 1 the trail tab.
  void onClickTab(int tab);
  void openThemes();
  void closeThemes();

 private:
  bool closedAtStart_ = false;
};

void registerShopManager();

}  // namespace pinrova
