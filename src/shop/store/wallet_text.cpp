/*
 * Looks up its text element each time it is shown, then compares the wallet's score with the last
 * number written on every frame.
 */
#include "shop/store/wallet_text.hpp"

#include <string>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

void WalletText::onShown() {
  text_ = gameObject().getComponent<Text>();
  if (!text_) log::error("WalletText '{}': no text element beside it", gameObject().path());
  refresh(true);
}

void WalletText::onUpdate() { refresh(false); }

// `always` forces a write when the text is shown: `shown_` starts at 0, so a balance of 0 would
// otherwise count as unchanged and leave the scene's text standing.
void WalletText::refresh(bool always) {
  const mainScript* wallet = mainScript::inst;
  if (!text_ || !wallet || (!always && wallet->score == shown_)) return;
  shown_ = wallet->score;
  text_->setText(std::to_string(shown_));
}

void registerWalletText() { ClassRegistry::instance().add<WalletText>("WalletText"); }

}  // namespace pinrova
