/*
 * Gathers the registration calls of the shop's scripts in one function, so a caller needs only
 * this one; a new shop script joins by having its header included and its register function called
 * here.
 */
#include "shop/store/store_scripts.hpp"

#include "shop/store/ball_preview_image.hpp"
#include "shop/store/ball_trail.hpp"
#include "shop/store/ballselect.hpp"
#include "shop/store/coin_fly.hpp"
#include "shop/store/prefab_manager.hpp"
#include "shop/store/scroll_row.hpp"
#include "shop/store/shopmanager.hpp"
#include "shop/store/swipe_menu.hpp"
#include "shop/store/theme_manager.hpp"
#include "shop/store/trailselect.hpp"
#include "shop/store/wallet_text.hpp"

namespace pinrova {

void registerStoreScripts() {
  registerBallSelect();
  registerTrailSelect();
  registerPrefabManager();
  registerShopManager();
  registerThemeManager();
  registerCoinFlies();
  registerSwipeMenu();
  registerScrollRow();
  registerBallTrail();
  registerWalletText();
  registerBallPreviewImage();
}

}  // namespace pinrova
