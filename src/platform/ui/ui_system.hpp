#pragma once
// [SECTION] The interface system: lays out every canvas's rectangles, finds what the pointer is
// over, and turns presses, drags and releases into clicks, toggles, slider moves and focus.
//
// Layout: each Canvas with no Canvas above it is a root, sized by its scaler (canvas.hpp). Every
// RectTransform below gets its rectangle in canvas units (origin bottom-left), inactive ones too,
// so a screen is placed before it is shown. Local scale multiplies an element's size and
// everything below it, about its pivot; rotation is ignored (the game only turns 3D objects and
// an arrow that is never hit-tested). A plain Transform in the tree passes its parent's rectangle
// through to its children. A whole pass runs only when the scene's layout version, the scene or the
// screen size changed; an element that only moved, resized or was scaled is placed again on its
// own, with what is below it.
//
// Hit testing, top-most first: canvases by sorting order, later siblings above earlier ones,
// children above their parent. Inactive objects and subtrees of a CanvasGroup with
// blocksRaycasts false are passed through. An element catches the pointer when it has an enabled
// graphic that is a raycast target, or an enabled, interactable control. The first one under the
// point decides: its nearest control (itself or an ancestor) receives the press if that control is
// interactable; otherwise the press is absorbed (a panel over a button shields it, and so does a
// disabled button's own image). Controls without a graphic of their own that cannot be used are
// passed through.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/rect_transform.hpp"

namespace pinrova {

class Scene;
class GameObject;
class InputState;
class Canvas;
class Selectable;
class InputField;
class Transform;

class UiSystem {
 public:
  UiSystem() = default;
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Lays the scene out for a screen of `screenPixels`, unless nothing changed since the last pass.
  void layout(Scene& scene, glm::ivec2 screenPixels);
  // The object of the control that a press at `screenPixels` (origin bottom-left) would reach, or
  // null. Uses the screen size of the last layout, laying out again first if the scene changed.
  GameObject* hitTest(Scene& scene, glm::vec2 screenPixels);
  // This frame's pointer edges: a press picks the control under it (and selects it, or clears the
  // selection); while held, the pressed control follows the drag; a release over the same
  // interactable control clicks it. Costs nothing while the pointer is idle.
  void processPointer(Scene& scene, const InputState& input, glm::ivec2 screenPixels);

  // An object's rectangle in screen pixels (origin bottom-left), for tapping it by path. Empty
  // when it is not on a canvas or nothing has been laid out.
  std::optional<Rect> screenRectOf(Scene& scene, const GameObject& object);

  GameObject* pressedObject() const;
  GameObject* selectedObject() const;
  void setSelected(Selectable* selectable);
  InputField* focusedField() const;
  // Gives `field` the focus (null takes it away, ending the edit of the one focused).
  void focus(InputField* field);

  // Text entry into the focused field; false when none is focused or it cannot be used.
  bool typeText(const std::string& text);
  bool backspace();
  // Ends editing: the focused field loses focus and runs its end-edit event.
  void endEdit();

  // Whole layout passes done so far (skipped when nothing changed, or when elements only moved).
  std::uint64_t layoutPassCount() const { return layoutPasses_; }

 private:
  friend class Selectable;

  struct LayoutKey {
    const Scene* scene = nullptr;
    std::uint64_t firstRootId = 0;  // tells a new scene at a reused address apart
    std::uint64_t version = 0;
    glm::ivec2 screen{0};
    bool operator==(const LayoutKey&) const = default;
  };
  static LayoutKey keyFor(const Scene& scene, glm::ivec2 screen);
  // Lays out when the key changed; false when there is no usable screen size yet.
  bool ensureLayout(Scene& scene, glm::ivec2 screenPixels);
  void collectCanvases(Transform& transform);
  // Orders canvases_ by sorting order, keeping scene order among equals, without allocating.
  void sortCanvases();
  void layoutCanvas(Canvas& canvas, glm::vec2 screenPixels);
  // The interactable control a press at `screenPixels` reaches, with the point in its canvas's
  // units and that canvas's scale.
  Selectable* controlAt(glm::vec2 screenPixels, glm::vec2& outCanvasPoint, float& outScale);

  void press(glm::vec2 screenPixels);
  void release(glm::vec2 screenPixels);

  // Pressed, selected and focused each hold one control; a control knows it is held so that its
  // destruction clears the slot.
  void setSlot(Selectable*& slot, Selectable* value);
  bool holds(const Selectable* s) const { return s && (s == pressed_ || s == selected_ || s == focused_); }
  void forget(Selectable& s);

  LayoutKey lastKey_;
  std::vector<Canvas*> canvases_;  // root canvases, drawing order (bottom first)
  std::uint64_t layoutPasses_ = 0;
  std::uint64_t passSerial_ = 0;  // of the last whole pass

  Selectable* pressed_ = nullptr;
  float pressedScale_ = 1.0f;  // pixels per canvas unit of the pressed control's canvas
  Selectable* selected_ = nullptr;
  Selectable* focused_ = nullptr;
};

}  // namespace pinrova
