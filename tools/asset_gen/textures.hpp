#pragma once
// Every picture the game shows, drawn from code. Each function is deterministic: same picture on
// every run.

#include <string>
#include <vector>

#include "image.hpp"

namespace pinrova::gen {

// [SECTION] The lane world
Image makeLaneWood();            // "Lane/wood", layout in layout.hpp
const Image& laneWood();         // the same, made once per run (the room's atlas reuses it)
Image makePinTexture();          // "Pins/pin": u around the pin, v from the top (0) to the base (1)
Image makeBallTexture(int index);  // "BallTextures/<index>", 0..15, equirectangular
Image makeBallIcon(int index);     // "Shop/ball<index>": the same skin on a lit ball, for the shop's cards
Image makeRoomTexture();         // "Room/room", atlas for Meshes/room (regions in layout.hpp)
// The front of a masking unit, `w` × `h`, with or without the game's name on it.
Image makeMaskingPicture(int w, int h, bool withName);

// The ball textures keep their last rows for the inside of the finger holes. The ball is a small
// thing on the lane (the shop shows its icon instead): 512 × 256 still has more texels round it
// than pixels.
inline constexpr int kBallTextureWidth = 512, kBallTextureHeight = 256, kBallHoleRows = 3;
inline constexpr int kBallIconSize = 256;

// [SECTION] The shop (tex_shop.cpp): trail particles "FX/flame", "FX/smoke", "FX/snowflake",
// "FX/bubble", "FX/heart", "FX/spark"; card art "Shop/trail", "Shop/select", "Shop/selected",
// "Shop/lock", "Shop/video", "Shop/glow"; white buttons and panels drawn at their size on screen
// "Shop/pill", "Shop/pillShort", "Shop/pillTiny", "Shop/tab", "Shop/wide", "Shop/round", "Shop/card",
// "Shop/detail", "Shop/wallet"; themes "Shop/theme1".."4", "Shop/themeOn", "Shop/themeOff"
Image makeShopPicture(const std::string& name);
const std::vector<std::string>& shopPictureNames();

// [SECTION] Interface
Image makeButton();              // "UI/button"
Image makePanel();               // "UI/panel"
Image makeIcon(const std::string& name);  // "UI/<name>": pause, back, settings, sound, music, coin,
                                          // arrow, hand, medal, loadingRound, pinFront, and kMenuIcons
// Icons of the menus, 128 × 128, white for tinting unless they are things (trophy, ball).
inline constexpr const char* kMenuIcons[] = {"play",  "restart", "home",   "question", "trophy",   "stats",   "info",
                                             "close", "globe",   "shield", "ball",  "swipeUp",  "spin",    "person",
                                             "group", "cpu",     "check",  "facebook", "twitter", "youtube"};
// "UI/<name>": circle (a disc, 128 × 128, for tinting), switchOff and switchOn (192 × 96, in
// colour), radioOff and radioOn (96 × 96, for tinting).
Image makeControl(const std::string& name);
inline constexpr const char* kControls[] = {"circle", "switchOff", "switchOn", "radioOff", "radioOn"};
// "UI/helpAim", "UI/helpThrow", "UI/helpSpin" (step 0, 1, 2): 360 × 360 pictures of the help screen.
Image makeHelpStep(int step);
Image makeTerm(int index);       // "Terms/<index>": 0 STRIKE .. 4 GUTTER BALL
Image makeLogo();                // "UI/logo"
// Banners and the logo are drawn larger and kept at about their size on a 540 × 960 screen (the
// scene sizes them 800 × 300 and 720 × 360 on its 1080 × 1920 canvas).
inline constexpr int kTermWidth = 512, kTermHeight = 192;
inline constexpr int kLogoWidth = 512, kLogoHeight = 256;
inline constexpr int kMenuBackgroundWidth = 360, kMenuBackgroundHeight = 640;
Image makeMenuBackground();      // "UI/menuBg"
Image makeHelpPicture();         // "UI/help"
Image makeAvatar(int index);     // "Avatars/avatar<index>", 0..11
Image makeEffect(const std::string& name);  // "FX/<name>": ballShadow, softDot, star

// Nine-slice borders in pixels (left, bottom, right, top) of the sprites that stretch.
struct NineSlice {
  const char* sprite;
  int left, bottom, right, top;
};
inline constexpr NineSlice kNineSlices[] = {
    {"UI/button", 44, 44, 44, 44},
    {"UI/panel", 40, 40, 40, 40},
};

}  // namespace pinrova::gen
