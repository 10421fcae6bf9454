#pragma once
// A paged row: while the player drags, the row follows its scroll bar; once the pointer is up, the
// bar glides to the item nearest to where it was let go, that item grows and the others shrink to
// 0.7, and the item's indicator image takes the highlight colour. Sits on the row's content
// object, whose children are the items. The rules are in swipe_list_math.hpp.

#include <vector>

#include <glm/vec4.hpp>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;
class Image;

class swipe_menu : public Behaviour {
 public:
  GameObject* scrollbar = nullptr;  // carries the Scrollbar: 0 at the first item, 1 at the last
  std::vector<Image*> img;          // indicator i stands for item i
  glm::vec4 highlightColor{1.0f};
  glm::vec4 defaultColor{1.0f, 1.0f, 1.0f, 0.4f};
  float scroll = 0.0f;     // the bar's value while held, frozen at release
  std::vector<float> pos;  // each item's scroll value, rebuilt every frame from the child count

  void onFirstFrame() override;
  void onUpdate() override;

 private:
  void ChangeImageColor(int index);
  std::vector<float> scales_;  // kept between frames so a steady row allocates nothing
};

void registerSwipeMenu();

}  // namespace pinrova
