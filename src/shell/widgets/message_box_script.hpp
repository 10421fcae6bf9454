#pragma once
// The one message box, on the message text inside the "MessageBox" screen. The match controller
// fills the static message state and switches to the screen; each time the box is opened (its
// screen shown as the current one) it shows one OK button or the cancel and yes buttons with
// their labels, and one frame later fits its height to the text.

#include <array>
#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class LayoutElement;
class RectTransform;
class Text;

class messageBoxScript : public Behaviour {
 public:
  enum MESSAGE_TYPE : int { OK = 0, CANCEL_YES = 1 };

  // [SECTION] Message state, written by the controller before it opens the box
  static inline std::string msgText;
  static inline std::string msgConfirmCallback1;  // on OK or cancel; empty: none
  static inline std::string msgConfirmCallback2;  // on yes; empty: none
  static inline MESSAGE_TYPE messageType = OK;
  static inline std::array<std::string, 2> msgBtnsText = {"CANCEL", "YES"};

  // [SECTION] Parts found at creation
  Text* messageTextComp = nullptr;
  LayoutElement* messageTextLayoutElementComp = nullptr;
  GameObject* btnObj1 = nullptr;
  Text* btnTextComp1 = nullptr;
  GameObject* btnObj2 = nullptr;
  Text* btnTextComp2 = nullptr;
  GameObject* okBtnObj = nullptr;

  void onCreated() override;
  void onShown() override;
  Routine resizeMessageBox();

 private:
  RectTransform* box_ = nullptr;  // the text's parent, grown with the text
  float boxMinHeight_ = 0.0f;     // the box as the scene made it
  float boxChrome_ = 0.0f;        // the box's height beyond the text's
};

void registerMessageBoxScript();

}  // namespace pinrova
