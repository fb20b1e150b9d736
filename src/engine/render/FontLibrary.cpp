/*
 * Turns language tags and script codes into one of a fixed set of faces, then turns a face and
 * pixel size into an open SDL_ttf font. Open looks in its cache of open sizes first and asks
 * Locate for a file only on a miss. Locate searches the given folder, falls back to fontconfig's
 * best system match, and remembers the answer per face, even an empty one. The cache is bounded,
 * so opening a new size can close the one unused for longest.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>

#include "engine/Log.h"

namespace engine {

namespace {

// Sizes change while labels animate; a few dozen open sizes cover a screen.
constexpr size_t kMaxOpenFonts = 32;

// One row per FontFace value, indexed by the enum's number, so kFaces must keep the enum's order.
struct FaceInfo {
  const char* family;
  const char* bcp47;  // language tag fontconfig matches against
};

// Bold reads best at a casual game's sizes; the game's own display font comes later.
constexpr FaceInfo kFaces[kFontFaceCount] = {
    {"Noto Sans", "en"},           {"Noto Sans Thai", "th"},
    {"Noto Sans Arabic", "ar"},    {"Noto Sans Devanagari", "hi"},
    {"Noto Sans CJK JP", "ja"},    {"Noto Sans CJK KR", "ko"},
    {"Noto Sans CJK SC", "zh-cn"}, {"Noto Sans CJK TC", "zh-tw"},
    {"Noto Sans CJK HK", "zh-hk"},
};

const FaceInfo& Info(FontFace face) {
  return kFaces[static_cast<int>(face)];
}

/// The primary subtag, lower case: "zh-Hant" → "zh".
std::string PrimaryTag(std::string_view language) {
  // Without a separator find_first_of gives npos, and substr then takes the whole tag.
  std::string tag(language.substr(0, language.find_first_of("-_")));
  for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tag;
}

// Compares whole subtags between "-" or "_", ignoring case. For "zh-Hant-HK" it tries "zh", "Hant"
// and "HK" in turn, so "Han" does not match.
bool HasSubtag(std::string_view language, std::string_view subtag) {
  for (size_t start = 0; start < language.size();) {
    size_t end = language.find_first_of("-_", start);
    if (end == std::string_view::npos) end = language.size();
    std::string_view part = language.substr(start, end - start);
    // Equal lengths are checked first because strncasecmp alone would accept a mere prefix, and a
    // string_view has no terminator to stop at.
    if (part.size() == subtag.size() && strncasecmp(part.data(), subtag.data(), subtag.size()) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

// Region HK or MO is tested before the script, so "zh-Hant-HK" gets CjkHk rather than CjkTc. A
// bare "zh" falls through to CjkSc.
FontFace ChineseFace(std::string_view language) {
  if (HasSubtag(language, "HK") || HasSubtag(language, "MO")) return FontFace::CjkHk;
  if (HasSubtag(language, "Hant") || HasSubtag(language, "TW")) return FontFace::CjkTc;
  return FontFace::CjkSc;
}

// Relies on the CJK faces standing last in the enum, from CjkJp on; a face added after them would
// count as CJK.
bool IsCjk(FontFace face) {
  return face >= FontFace::CjkJp;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

/// The query for a family in bold, with the system's defaults filled in.
Pattern Query(const FaceInfo& info) {
  Pattern query(FcPatternCreate());
  FcPatternAddString(query.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(info.family));
  FcPatternAddInteger(query.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddString(query.get(), FC_LANG, reinterpret_cast<const FcChar8*>(info.bcp47));
  // fontconfig expects both substitutions before matching: first the configuration's rules, then
  // defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, query.get(), FcMatchPattern);
  FcDefaultSubstitute(query.get());
  return query;
}

// Copies what it needs into strings, because the text fontconfig hands out belongs to the pattern
// and goes when that is destroyed.
FontFile ToFile(const FcPattern* match, const char* family) {
  FontFile file;
  FcChar8* text = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
    file.path = reinterpret_cast<const char*>(text);
  FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
  // A font can list several family names, for instance in different languages. The first is kept
  // as a fallback name, and one equal to the requested family, ignoring case, replaces it and
  // marks the file exact.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &text) == FcResultMatch; ++i) {
    const char* found = reinterpret_cast<const char*>(text);
    if (i == 0) file.family = found;
    if (strcasecmp(found, family) == 0) {
      file.family = found;
      file.exact = true;
    }
  }
  return file;
}

/// The face among the fonts of one folder only, when that folder has its family.
std::optional<FontFile> LocateInFolder(const std::filesystem::path& folder, const FaceInfo& info) {
  // With an error_code the filesystem calls report a missing or unreadable folder without
  // throwing.
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return std::nullopt;
  // Scanned by hand rather than added to a fontconfig configuration, which would try to write
  // a cache next to the game's data.
  FcFontSet* set = FcFontSetCreate();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file())
      FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(entry.path().c_str()), -1, nullptr,
                         nullptr, set);
  std::optional<FontFile> file;
  FcResult result;
  Pattern query = Query(info);
  // The matcher returns the nearest font however poor the fit, so only an exact family is accepted
  // below; otherwise the caller goes on to the system's fonts.
  if (Pattern match{set->nfont > 0 ? FcFontSetMatch(nullptr, &set, 1, query.get(), &result)
                                   : nullptr}) {
    FontFile found = ToFile(match.get(), info.family);
    if (found.exact) file = found;
  }
  FcFontSetDestroy(set);
  return file;
}

}  // namespace

FontFace PrimaryFace(std::string_view language) {
  std::string tag = PrimaryTag(language);
  if (tag == "ko") return FontFace::CjkKr;
  if (tag == "ja") return FontFace::CjkJp;
  if (tag == "zh") return ChineseFace(language);
  if (tag == "th") return FontFace::Thai;
  if (tag == "ar" || tag == "fa" || tag == "ur") return FontFace::Arabic;
  if (tag == "hi" || tag == "mr" || tag == "ne") return FontFace::Devanagari;
  return FontFace::Latin;
}

// Han characters are shared by several languages, so their face depends on the text's language:
// "Hani" gives CjkJp in "ja" but CjkSc in "en". Hangul and kana have a fixed face. A script not
// listed here takes the language's own face.
FontFace FaceForScript(std::string_view script, std::string_view language) {
  FontFace primary = PrimaryFace(language);
  if (script == "Hang") return FontFace::CjkKr;
  if (script == "Hira" || script == "Kana" || script == "Hrkt") return FontFace::CjkJp;
  if (script == "Hani" || script == "Bopo") return IsCjk(primary) ? primary : FontFace::CjkSc;
  if (script == "Thai") return FontFace::Thai;
  if (script == "Arab") return FontFace::Arabic;
  if (script == "Deva") return FontFace::Devanagari;
  if (script == "Latn" || script == "Cyrl" || script == "Grek")
    return IsCjk(primary) ? primary : FontFace::Latin;
  return primary;
}

bool IsRightToLeft(std::string_view language) {
  std::string tag = PrimaryTag(language);
  return tag == "ar" || tag == "he" || tag == "fa" || tag == "ur";
}

FontLibrary::FontLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (TTF_Init() != 0) log::Error("Text: cannot start SDL_ttf: {}", TTF_GetError());
}

// Fonts must be closed before TTF_Quit shuts the library down.
FontLibrary::~FontLibrary() {
  for (auto& [key, open] : open_) TTF_CloseFont(open.font);
  TTF_Quit();
}

const FontFile& FontLibrary::Locate(FontFace face) {
  std::optional<FontFile>& file = files_[static_cast<int>(face)];
  // The slot is filled once and never reset, so the returned reference stays valid as long as the
  // library lives.
  if (file) return *file;
  const FaceInfo& info = Info(face);
  file = LocateInFolder(folder_, info);
  if (!file) {
    FcResult result;
    Pattern match(FcFontMatch(nullptr, Query(info).get(), &result));
    // With no match at all an empty FontFile is stored, whose empty path makes Open fail without
    // another search.
    file = match ? ToFile(match.get(), info.family) : FontFile{};
    if (!file->exact)
      log::Error("Text: font \"{}\" is not installed; using \"{}\" ({})", info.family, file->family,
                 file->path.empty() ? "none" : file->path);
  }
  return *file;
}

// The pointer stays owned by the library and may be closed by a later Open of another face or
// size, so fetch it again for each use instead of storing it.
TTF_Font* FontLibrary::Open(FontFace face, int pixelSize) {
  auto key = std::make_pair(face, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font;
  }
  bool& failed = openFailed_[static_cast<int>(face)];
  // One failure stops further attempts for the face at new sizes, but sizes already open are still
  // served by the lookup above.
  if (failed) return nullptr;
  const FontFile& file = Locate(face);
  TTF_Font* font =
      file.path.empty() ? nullptr : TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font) {
    log::Error("Text: cannot open font {} (face {}): {}", file.path, file.index, TTF_GetError());
    failed = true;
    return nullptr;
  }
  // Room is made before the insertion, so the map never exceeds kMaxOpenFonts and the new font
  // cannot be the one closed.
  Trim();
  open_[key] = {font, ++uses_};
  return font;
}

void FontLibrary::Trim() {
  if (open_.size() < kMaxOpenFonts) return;
  auto oldest = open_.begin();
  // A linear scan is enough for at most 32 entries; uses_ grows with each use, so the smallest
  // lastUse is the oldest.
  for (auto it = open_.begin(); it != open_.end(); ++it)
    if (it->second.lastUse < oldest->second.lastUse) oldest = it;
  TTF_CloseFont(oldest->second.font);
  open_.erase(oldest);
}

}  // namespace engine
