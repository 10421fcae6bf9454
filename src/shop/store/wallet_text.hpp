#pragma once
// A second view of the coin wallet (the shop's balance): shows the controller's `score` on the
// text element beside it, rewritten only when the balance changed.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Text;

class WalletText : public Behaviour {
 public:
  void onShown() override;
  void onUpdate() override;

 private:
  void refresh(bool always);
  Text* text_ = nullptr;
  int shown_ = 0;
};

void registerWalletText();

}  // namespace pinrova
