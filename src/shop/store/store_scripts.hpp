#pragma once

namespace pinrova {

// Registers the shop's scripts (cards, trail chooser, shop panel, themes, coin flies, swipe list
// and their helpers) in the binding table, so scene files can use them.
void registerStoreScripts();

}  // namespace pinrova
