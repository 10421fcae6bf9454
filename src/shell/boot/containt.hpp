#pragma once
// The region notice panel of the game scene, shown the first time a game mode is chosen: a short
// request to keep playing for a few days, in Hindi for India and in English elsewhere. Its continue
// button appears after 3 s.

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Text;

// What the panel shows for a region, and the line it writes to the log.
struct RegionNotice {
  std::optional<std::string> text;  // none: the panel keeps the scene's text
  std::string logLine;
};

// `region` is a two-letter ISO 3166 code. Pakistan is shown the Urdu sentence the log has always
// carried for it, so its players read the notice in their own language.
RegionNotice regionNoticeFor(std::string_view region);

class Containt : public Behaviour {
 public:
  Text* maintxt = nullptr;
  GameObject* continuebtn = nullptr;  // hidden until 3 s have passed

  static constexpr double continueDelaySeconds = 3.0;

  void onFirstFrame() override;
  Routine showContinueButton();
  // The continue button: closes the panel.
  void close();
};

void registerContaint();

}  // namespace pinrova
