/*
 * Finds the known font files on disk, loads the best available one for each role and weight, and
 * answers which face to draw a character with. The constructor runs the whole chain: searchRoots()
 * lists folders, indexFonts() maps file names to paths in each, and loadRoles() opens the faces
 * and fills byRole_, fallbacks included. After that nothing changes, so the lookups only read
 * byRole_ and faces_. Pointers handed out belong to the library and end with it.
 */
#include "platform/text/font_library.hpp"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/log.hpp"

namespace pinrova {

namespace {

namespace fs = std::filesystem;

// One slot to fill: a role and weight, with the files that can serve it.
struct RoleFiles {
  FontRole role;
  bool bold;
  const char* what;  // for the log
  std::vector<const char*> fileNames;  // best first
};

// Noto first: it covers the most and matches across scripts; DejaVu is the common fallback.
const std::vector<RoleFiles>& roleFiles() {
  // The Latin regular entry must stay first, because the log lines in loadRoles() take its names
  // from index 0.
  static const std::vector<RoleFiles> files = {
      {FontRole::Latin, false, "Latin", {"NotoSans-Regular.ttf", "DejaVuSans.ttf"}},
      {FontRole::Latin, true, "Latin bold", {"NotoSans-Bold.ttf", "DejaVuSans-Bold.ttf"}},
      {FontRole::Devanagari, false, "Devanagari", {"NotoSansDevanagari-Regular.ttf", "NotoSerifDevanagari-Regular.ttf"}},
      {FontRole::Devanagari, true, "Devanagari bold", {"NotoSansDevanagari-Bold.ttf", "NotoSerifDevanagari-Bold.ttf"}},
      {FontRole::Arabic, false, "Arabic-script",
       {"NotoNastaliqUrdu-Regular.ttf", "NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf"}},
      {FontRole::Arabic, true, "Arabic-script bold",
       {"NotoNastaliqUrdu-Bold.ttf", "NotoSansArabic-Bold.ttf", "NotoNaskhArabic-Bold.ttf"}},
  };
  return files;
}

// Only for characters no script font has: pictographs, such as an emoji in a player's name.
// Outline fonts only: the glyph atlas holds coverage, not colour.
const std::vector<const char*>& symbolFiles() {
  static const std::vector<const char*> files = {"Symbola_hint.ttf", "Symbola.ttf"};
  return files;
}

// Index into byRole_: Latin regular is 0, Arabic bold is 2 * 2 + 1 = 5, the last of six. Relies on
// FontRole counting up from 0 without gaps.
std::size_t slot(FontRole role, bool bold) { return static_cast<std::size_t>(role) * 2 + (bold ? 1 : 0); }

// The order of the result is the priority order in loadRoles(). Just the configured folders are
// checked and logged here; a missing folder from the environment or the system list simply gives
// an empty index later.
std::vector<fs::path> searchRoots(const FontLibraryConfig& config) {
  std::vector<fs::path> roots;
  for (const fs::path& dir : config.searchDirs) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
      roots.push_back(dir);
    } else {
      log::error("Font folder '{}' does not exist; skipped", log::printable(dir.string()));
    }
  }
  // This also leaves out PINROVA_FONT_DIR, so such a library uses the configured folders alone.
  if (!config.searchSystemDirs) return roots;

  if (const char* env = std::getenv("PINROVA_FONT_DIR")) {
    std::string_view list = env;
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string_view one = list.substr(0, colon);
      // Skips empty pieces: "/a::/b" gives "/a" and "/b".
      if (!one.empty()) roots.emplace_back(std::string(one));
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  // PINROVA_SYSTEM_FONTS=0 keeps to the folders named so far: a machine without fonts, on demand.
  if (const char* system = std::getenv("PINROVA_SYSTEM_FONTS"); system && std::string_view(system) == "0") return roots;
  roots.emplace_back("/usr/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  // An empty value counts as unset; otherwise the path would become "fonts", relative to the
  // working directory.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
    roots.push_back(fs::path(dataHome) / "fonts");
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.push_back(fs::path(home) / ".local/share/fonts");
    roots.push_back(fs::path(home) / ".fonts");
  }
  return roots;
}

// Every wanted font file under `root` (a few levels deep), by file name; the first found wins.
std::map<std::string, fs::path, std::less<>> indexFonts(const fs::path& root) {
  std::map<std::string, fs::path, std::less<>> found;
  std::set<std::string_view> wanted;
  for (const RoleFiles& files : roleFiles()) wanted.insert(files.fileNames.begin(), files.fileNames.end());
  // The symbol fonts are in no role's list, so they have to be added separately.
  wanted.insert(symbolFiles().begin(), symbolFiles().end());

  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  if (ec) return found;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    // An error while walking ends the search of this root but keeps what was found so far.
    if (ec) break;
    // Entries directly in the root have depth 0, so root/a/b/c/font.ttf is still seen, but folders
    // inside c are not entered.
    if (it.depth() >= 3) it.disable_recursion_pending();
    const std::string name = it->path().filename().string();
    // The name checks come first, so the file type is only asked for names that matter.
    if (wanted.count(name) && !found.count(name) && it->is_regular_file(ec)) found.emplace(name, it->path());
  }
  return found;
}

std::string joinNames(const std::vector<const char*>& names) {
  std::string joined;
  for (const char* name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

}  // namespace

FontLibrary::FontLibrary(const FontLibraryConfig& config) {
  // On failure byRole_ stays all null and faces_ empty, the state in which face() returns null and
  // empty() is true.
  if (FT_Init_FreeType(&freeType_) != 0) {
    freeType_ = nullptr;
    log::error("FreeType could not start; text is measured with fixed metrics and not drawn");
    return;
  }
  loadRoles(searchRoots(config));
}

FontLibrary::~FontLibrary() {
  // Left to itself, faces_ would be destroyed after this body, when FreeType had already released
  // the faces.
  faces_.clear();  // faces before the library that made them
  if (freeType_) FT_Done_FreeType(freeType_);
}

void FontLibrary::loadRoles(const std::vector<fs::path>& roots) {
  std::vector<std::map<std::string, fs::path, std::less<>>> indexes;
  // One index per root, in the same order, so that loadFirst can finish with one folder before it
  // looks at the next.
  for (const fs::path& root : roots) indexes.push_back(indexFonts(root));

  // A folder searched earlier wins over a better-ranked file in a later one, so a folder the
  // caller names overrides the system's fonts.
  auto loadFirst = [&](const std::vector<const char*>& fileNames) -> const FontFace* {
    // With DejaVuSans.ttf in a named folder and NotoSans-Regular.ttf in /usr/share/fonts, Latin
    // gets DejaVu. A file that fails to load is passed over and the search goes on.
    for (const auto& index : indexes) {
      for (const char* name : fileNames) {
        const auto hit = index.find(std::string_view(name));
        if (hit == index.end()) continue;
        for (const auto& loaded : faces_) {
          if (loaded->file() == hit->second) return loaded.get();
        }
        // The id is the index the face is about to take; a failed load adds nothing, so ids stay
        // without gaps.
        auto face = FontFace::load(freeType_, hit->second, static_cast<int>(faces_.size()));
        if (!face) continue;
        faces_.push_back(std::move(face));
        // The pointer stays valid as faces_ grows, because the vector moves the owning pointers
        // and not the faces.
        return faces_.back().get();
      }
    }
    return nullptr;
  };

  std::array<const FontFace*, kFontRoleCount * 2> found{};
  for (const RoleFiles& files : roleFiles()) found[slot(files.role, files.bold)] = loadFirst(files.fileNames);
  // Loaded last and given no role; faceFor() reaches this face through its final pass over faces_.
  const bool haveSymbols = loadFirst(symbolFiles()) != nullptr;

  if (faces_.empty()) {
    log::error("No font found (looked for {} in {} folders); text is measured with fixed metrics and not drawn",
               joinNames(roleFiles()[0].fileNames), roots.size());
    return;
  }
  if (!haveSymbols) {
    log::info("No symbol font ({}) found; pictographs such as emoji show as empty boxes", joinNames(symbolFiles()));
  }
  const FontFace* latin = found[slot(FontRole::Latin, false)];
  if (!latin) {
    // Whatever did load can still stand in for Latin text.
    latin = faces_.front().get();
    log::error("No Latin font ({}) found; Latin text uses '{}'", joinNames(roleFiles()[0].fileNames),
               log::printable(latin->file().string()));
  }

  // Leaves no slot null, which faceFor() relies on when it uses its candidates unchecked.
  for (const RoleFiles& files : roleFiles()) {
    const std::size_t at = slot(files.role, files.bold);
    byRole_[at] = found[at];
    if (byRole_[at]) continue;
    const FontFace* regular = found[slot(files.role, false)];
    if (files.role == FontRole::Latin && !files.bold) {
      byRole_[at] = latin;
    } else if (files.bold && regular) {
      log::info("No {} font ({}) found; bold text uses the regular weight", files.what, joinNames(files.fileNames));
      byRole_[at] = regular;
    } else if (files.bold) {
      // The regular weight is missing too and was logged already.
      const FontFace* latinBold = found[slot(FontRole::Latin, true)];
      // With no Devanagari file at all, bold Devanagari gets Latin bold, or the Latin regular face
      // when that is missing too.
      byRole_[at] = latinBold ? latinBold : latin;
    } else {
      log::error("No {} font ({}) found; that text uses '{}' and may show empty boxes", files.what,
                 joinNames(files.fileNames), log::printable(latin->file().string()));
      byRole_[at] = latin;
    }
  }
}

const FontFace* FontLibrary::face(FontRole role, bool bold) const { return byRole_[slot(role, bold)]; }

const FontFace* FontLibrary::faceFor(char32_t codePoint, FontRole role, bool bold) const {
  const FontFace* preferred = face(role, bold);
  // A null here means that no font loaded; past this line all slots are filled.
  if (!preferred || preferred->hasCodePoint(codePoint)) return preferred;
  for (int other = 0; other < kFontRoleCount; ++other) {
    const FontFace* candidate = face(static_cast<FontRole>(other), bold);
    if (candidate->hasCodePoint(codePoint)) return candidate;
  }
  // Reaches faces outside the slots just tried: the symbol font and the other weight. An emoji
  // that the script fonts lack is found here.
  for (const auto& candidate : faces_) {
    if (candidate->hasCodePoint(codePoint)) return candidate.get();
  }
  return preferred;
}

const FontFace* FontLibrary::faceById(int id) const {
  return id >= 0 && id < static_cast<int>(faces_.size()) ? faces_[static_cast<std::size_t>(id)].get() : nullptr;
}

}  // namespace pinrova
