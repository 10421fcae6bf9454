/*
 * Fills and sizes the message box from static fields, which a caller must set before the box is
 * opened. onCreated finds the parts and measures the box as the scene laid it out. onShown then
 * chooses the buttons and starts resizeMessageBox, which sets the text and fits the height to it.
 */
#include "shell/widgets/message_box_script.hpp"

#include <algorithm>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/layout_element.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/extension_methods.hpp"

namespace pinrova {

namespace {

// Inactive objects are searched too, since the buttons may be hidden. A missing part is logged and
// stays null, which the helpers below accept.
GameObject* findPart(Scene& scene, const char* path) {
  GameObject* found = scene.findIncludingInactive(path);
  if (!found) log::error("messageBoxScript: the scene has no '{}'", path);
  return found;
}

Text* textOf(GameObject* object) { return object ? object->getComponent<Text>() : nullptr; }

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

}  // namespace

void messageBoxScript::onCreated() {
  messageTextComp = gameObject().getComponent<Text>();
  messageTextLayoutElementComp = gameObject().getComponent<LayoutElement>();
  if (!messageTextComp || !messageTextLayoutElementComp) {
    log::error("messageBoxScript on '{}': needs a Text and a LayoutElement", gameObject().path());
  }
  Scene& s = scene();
  btnObj1 = findPart(s, "Canvas/MessageBox/BG/Buttons/Btn1");
  btnTextComp1 = textOf(findPart(s, "Canvas/MessageBox/BG/Buttons/Btn1/Text"));
  btnObj2 = findPart(s, "Canvas/MessageBox/BG/Buttons/Btn2");
  btnTextComp2 = textOf(findPart(s, "Canvas/MessageBox/BG/Buttons/Btn2/Text"));
  okBtnObj = findPart(s, "Canvas/MessageBox/BG/Buttons/OkBtn");

  const GameObject* parent = gameObject().parent();
  const RectTransform* own = gameObject().rectTransform();
  box_ = parent ? parent->rectTransform() : nullptr;
  if (box_ && own) {
    // Measured once, before any message resizes the box, so a long message does not raise the
    // minimum for later ones. The chrome is the height around the text: a box of 300 with a text
    // of 180 gives 120.
    boxMinHeight_ = box_->sizeDelta().y;
    boxChrome_ = boxMinHeight_ - own->sizeDelta().y;
  }
}

void messageBoxScript::onShown() {
  // The screen is shown once as the scene starts, before the menus hide it: the box is arranged
  // only when it is opened.
  if (mainScript::curScreen != "MessageBox") return;
  // Any type other than CANCEL_YES shows the single OK button.
  const bool twoButtons = messageType == CANCEL_YES;
  setShown(btnObj1, twoButtons);
  setShown(btnObj2, twoButtons);
  setShown(okBtnObj, !twoButtons);
  if (twoButtons) {
    if (btnTextComp1) btnTextComp1->setText(msgBtnsText[0]);
    if (btnTextComp2) btnTextComp2->setText(msgBtnsText[1]);
  }
  startRoutine(resizeMessageBox());
}

Routine messageBoxScript::resizeMessageBox() {
  if (messageTextComp) messageTextComp->setText(msgText);
  // The height is read at the end of the frame, after the new text is in place, so this must be a
  // routine and not a plain call.
  co_await waitEndOfFrame();
  if (!messageTextComp || !messageTextLayoutElementComp) co_return;
  // With a minimum of 300 and a chrome of 120, a text height of 150 needs 270 and the box stays at
  // 300, while 250 makes it 370.
  const float height = messageTextComp->preferredHeight();
  messageTextLayoutElementComp->setPreferredHeight(height);
  // The box grows with a long text and keeps its own size for a short one.
  if (box_) ExtensionMethods::SetSizeDeltaY(*box_, std::max(boxMinHeight_, height + boxChrome_));
}

void registerMessageBoxScript() {
  ClassRegistry::instance()
      .add<messageBoxScript>("messageBoxScript")
      .staticField("msgText", &messageBoxScript::msgText)
      .staticField("msgConfirmCallback1", &messageBoxScript::msgConfirmCallback1)
      .staticField("msgConfirmCallback2", &messageBoxScript::msgConfirmCallback2)
      .staticField("messageType", &messageBoxScript::messageType)
      .staticField("msgBtnsText", &messageBoxScript::msgBtnsText)
      .field("messageTextComp", &messageBoxScript::messageTextComp)
      .field("messageTextLayoutElementComp", &messageBoxScript::messageTextLayoutElementComp)
      .field("btnObj1", &messageBoxScript::btnObj1)
      .field("btnTextComp1", &messageBoxScript::btnTextComp1)
      .field("btnObj2", &messageBoxScript::btnObj2)
      .field("btnTextComp2", &messageBoxScript::btnTextComp2)
      .field("okBtnObj", &messageBoxScript::okBtnObj);
}

}  // namespace pinrova
