#pragma once
// The fonts the game draws with, found at run time among the system's font folders: a Latin
// font (Noto Sans, else DejaVu Sans) with its bold, fallbacks for Devanagari (Hindi) and Arabic
// script (Urdu, in Nastaliq when installed), and Symbola for pictographs no other font has (an
// emoji in a player's name). A missing font is one log line and the next
// candidate; with no font at all text is still measured, with fixed metrics, but not drawn.

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/text/font_face.hpp"

namespace pinrova {

// Which font a run of text is set in; chosen from the Unicode script of its characters.
enum class FontRole { Latin, Devanagari, Arabic };
inline constexpr int kFontRoleCount = 3;

struct FontLibraryConfig {
  // Searched first, in order, each with its subfolders. A folder that is missing is logged.
  std::vector<std::filesystem::path> searchDirs;
  // Then the folders in $PINROVA_FONT_DIR (':'-separated) and the usual system and user font
  // folders (/usr/share/fonts, /usr/local/share/fonts, ~/.local/share/fonts, ~/.fonts); the latter
  // are left out when $PINROVA_SYSTEM_FONTS is "0".
  bool searchSystemDirs = true;
};

class FontLibrary {
 public:
  explicit FontLibrary(const FontLibraryConfig& config = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // True when no font at all could be loaded.
  bool empty() const { return faces_.empty(); }

  // The face for `role`; a missing bold gives the regular face, a missing script font the Latin
  // one. Null only when empty().
  const FontFace* face(FontRole role, bool bold = false) const;
  // The face to set `codePoint` in within text of `role`: the role's face when it has the
  // character, else the first loaded face that has it, else the role's face (which draws its
  // missing-glyph box). Null only when empty().
  const FontFace* faceFor(char32_t codePoint, FontRole role, bool bold) const;
  // By FontFace::id(); null for an unknown id.
  const FontFace* faceById(int id) const;
  const std::vector<std::unique_ptr<FontFace>>& faces() const { return faces_; }

 private:
  void loadRoles(const std::vector<std::filesystem::path>& roots);

  FT_LibraryRec_* freeType_ = nullptr;
  std::vector<std::unique_ptr<FontFace>> faces_;  // index == id
  // [role * 2 + bold]; filled with fallbacks, so every entry is set once any font loaded.
  std::array<const FontFace*, kFontRoleCount * 2> byRole_{};
};

}  // namespace pinrova
