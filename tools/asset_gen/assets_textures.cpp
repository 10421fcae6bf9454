// The texture part of the catalogue.

#include <cstdio>
#include <fstream>

#include "catalogue.hpp"
#include "textures.hpp"

namespace pinrova::gen {

namespace {

// `make` is copied into the closure and runs only when the entry's `write` is called, so building
// the catalogue draws nothing. Whatever `make` captures must therefore outlive the add function
// that created it.
template <class Make>
Asset texture(const std::string& name, bool withAlpha, Make make) {
  return {name, ".png", [withAlpha, make](const std::filesystem::path& file) {
            Image img = make();
            // Straight alpha keeps colour even where a pixel is invisible, and the PNG stores it.
            // Without alpha there are no hidden colours to repair, so the step is skipped.
            if (withAlpha) bleedEdgeColors(img);
            return writePng(img, file, withAlpha);
          }};
}

// The JSON is put together by hand and sprite names go in unescaped, so a name must not contain a
// quote or a backslash.
bool writeSpriteBorders(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::trunc);
  out << "{\n  \"nineSlice\": {\n";
  bool first = true;
  for (const NineSlice& s : kNineSlices) {
    // The separator goes before each entry but the first, because JSON allows no comma after the
    // last one.
    out << (first ? "" : ",\n") << "    \"" << s.sprite << "\": {\"left\": " << s.left << ", \"bottom\": " << s.bottom
        << ", \"right\": " << s.right << ", \"top\": " << s.top << "}";
    first = false;
  }
  out << "\n  }\n}\n";
  if (!out) std::fprintf(stderr, "asset_gen: cannot write %s\n", file.c_str());
  return bool(out);
}

}  // namespace

void addTextures(std::vector<Asset>& out) {
  out.push_back(texture("Lane/wood", false, laneWood));
  out.push_back(texture("Pins/pin", false, makePinTexture));
  out.push_back(texture("Room/room", false, makeRoomTexture));
  for (int i = 0; i < 16; ++i) {
    // `i` is captured by value: the generator runs after the loop has ended, when a reference
    // would dangle.
    out.push_back(texture("BallTextures/" + std::to_string(i), false, [i] { return makeBallTexture(i); }));
  }
  for (int i = 0; i < 16; ++i) {
    out.push_back(texture("Shop/ball" + std::to_string(i), true, [i] { return makeBallIcon(i); }));
  }
  // The lambda takes its own copy of the string, so it does not depend on the list being iterated
  // here.
  for (const std::string& name : shopPictureNames()) {
    out.push_back(texture(name, true, [name] { return makeShopPicture(name); }));
  }
  out.push_back(texture("UI/button", true, makeButton));
  out.push_back(texture("UI/panel", true, makePanel));
  // Here only the pointer is captured, which is enough because string literals live as long as the
  // program.
  for (const char* icon : {"pause", "back", "settings", "sound", "music", "coin", "arrow", "hand", "medal",
                           "loadingRound", "pinFront"}) {
    out.push_back(texture(std::string("UI/") + icon, true, [icon] { return makeIcon(icon); }));
  }
  for (const char* icon : kMenuIcons) {
    out.push_back(texture(std::string("UI/") + icon, true, [icon] { return makeIcon(icon); }));
  }
  for (const char* control : kControls) {
    out.push_back(texture(std::string("UI/") + control, true, [control] { return makeControl(control); }));
  }
  for (int step = 0; step < 3; ++step) {
    // `step` indexes this array, so the loop bound and the number of names have to change
    // together.
    static const char* names[] = {"UI/helpAim", "UI/helpThrow", "UI/helpSpin"};
    out.push_back(texture(names[step], true, [step] { return makeHelpStep(step); }));
  }
  out.push_back(texture("UI/logo", true, makeLogo));
  out.push_back(texture("UI/menuBg", false, makeMenuBackground));
  out.push_back(texture("UI/help", true, makeHelpPicture));
  for (int i = 0; i < 5; ++i) {
    out.push_back(texture("Terms/" + std::to_string(i), true, [i] { return makeTerm(i); }));
  }
  for (int i = 0; i < 12; ++i) {
    out.push_back(texture("Avatars/avatar" + std::to_string(i), true, [i] { return makeAvatar(i); }));
  }
  for (const char* fx : {"ballShadow", "softDot", "star"}) {
    out.push_back(texture(std::string("FX/") + fx, true, [fx] { return makeEffect(fx); }));
  }
  out.push_back({"sprites", ".json", writeSpriteBorders});

  // Names the game scene uses today for the same pictures.
  addAlias(out, "Terms/strike", "Terms/0");
  // addAlias searches only the entries pushed so far, so these calls must stay below the loops
  // that add the originals.
  addAlias(out, "Terms/spare", "Terms/1");
  addAlias(out, "Terms/double", "Terms/2");
  addAlias(out, "Terms/turkey", "Terms/3");
  addAlias(out, "Terms/gutterball", "Terms/4");
  addAlias(out, "UI/helpHand", "UI/hand");
}

}  // namespace pinrova::gen
