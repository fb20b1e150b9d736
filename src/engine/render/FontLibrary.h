#pragma once
// Finds and opens the fonts of every script the game's languages need. SDL_ttf has no font
// fallback, so each script gets its own face: Noto Sans for Latin, Cyrillic, Greek and
// Vietnamese; Noto Sans Thai, Arabic and Devanagari; and for Chinese, Japanese and Korean the
// face of Noto Sans CJK that matches the language (one .ttc collection holds them all).

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

/// The faces text is set in.
enum class FontFace { Latin, Thai, Arabic, Devanagari, CjkJp, CjkKr, CjkSc, CjkTc, CjkHk };
constexpr int kFontFaceCount = 9;

/// A located font file.
struct FontFile {
  std::string path;    // empty when no font at all was found
  int index = 0;       // face inside a collection (.ttc)
  std::string family;  // the family of the file found
  bool exact = false;  // it is the family asked for, not the nearest stand-in
};

/// The face of a language's own script: "ko" → CjkKr, "zh-Hant"/"zh-TW" → CjkTc, "zh"/"zh-Hans"
/// → CjkSc, "th" → Thai, "ar" → Arabic, "hi" → Devanagari; any other code → Latin.
FontFace PrimaryFace(std::string_view language);
/// The face for characters of a script (ISO 15924 code such as "Hang") inside a language's
/// text. Latin, Cyrillic and Greek stay in the CJK face of a CJK language so mixed labels keep
/// one look; Han takes the language's CJK face (Simplified Chinese outside CJK languages).
FontFace FaceForScript(std::string_view script, std::string_view language);
/// True for languages written right to left ("ar", "he", "fa", "ur").
bool IsRightToLeft(std::string_view language);

/// Locates faces (an optional folder first, then the system's fonts through fontconfig) and
/// keeps them open per pixel size.
class FontLibrary {
 public:
  /// Fonts in folder (when not empty and present) win over the system's for the same family.
  explicit FontLibrary(std::filesystem::path folder = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// Where a face comes from. A missing family is logged once and the nearest font stands in.
  const FontFile& Locate(FontFace face);
  /// The face opened at a pixel size (em), or null (logged once per face) when it cannot be.
  TTF_Font* Open(FontFace face, int pixelSize);

 private:
  /// Closes the least recently used font when too many sizes are open.
  void Trim();

  std::filesystem::path folder_;
  std::array<std::optional<FontFile>, kFontFaceCount> files_;
  struct OpenFont {
    TTF_Font* font;
    uint64_t lastUse;
  };
  std::map<std::pair<FontFace, int>, OpenFont> open_;
  std::array<bool, kFontFaceCount> openFailed_{};
  uint64_t uses_ = 0;
};

}  // namespace engine
