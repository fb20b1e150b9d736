/*
 * Checks the way from a language or script to a font file, and the order in which mixed-direction
 * text is shown. PrimaryFace and FaceForScript choose a FontFace, and FontLibrary finds the file
 * for that face or opens it at a size. The language cases need the Noto fonts installed, since
 * they compare family names and the index inside the CJK collection.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/FontLayout.h"
#include "engine/render/FontLibrary.h"

namespace {

using engine::FontFace;
using engine::FontLibrary;

struct LanguageCase {
  const char* language;
  // gtest finds this function through the argument's type and prints the language instead of the
  // struct's raw bytes.
  friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }
  const char* family;
  int index;  // face inside the CJK collection; -1 for single-face files
};

class FontByLanguage : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // Built on first use and shared by all language cases, where a fixture member would be built
  // anew for each of them.
  static FontLibrary& Fonts() {
    static FontLibrary fonts;
    return fonts;
  }
};

TEST_P(FontByLanguage, ResolvesTheLanguagesOwnFamily) {
  const LanguageCase& c = GetParam();
  const engine::FontFile& file = Fonts().Locate(engine::PrimaryFace(c.language));
  // The message names the family that was found, which shows what stood in when the wanted font is
  // not installed.
  EXPECT_TRUE(file.exact) << c.language << " got " << file.family;
  EXPECT_EQ(file.family, c.family);
  EXPECT_NE(file.path.find("Bold"), std::string::npos) << file.path;
  if (c.index >= 0) {
    EXPECT_EQ(file.index, c.index) << c.language;
  }
  EXPECT_NE(Fonts().Open(engine::PrimaryFace(c.language), 24), nullptr);
}

// The game's 18 languages, with the region forms the system may report.
INSTANTIATE_TEST_SUITE_P(
    GameLanguages, FontByLanguage,
    ::testing::Values(
        LanguageCase{"ko", "Noto Sans CJK KR", 1}, LanguageCase{"en", "Noto Sans", -1},
        LanguageCase{"zh-Hant", "Noto Sans CJK TC", 3},
        LanguageCase{"zh-TW", "Noto Sans CJK TC", 3}, LanguageCase{"ja", "Noto Sans CJK JP", 0},
        LanguageCase{"it", "Noto Sans", -1}, LanguageCase{"zh-Hans", "Noto Sans CJK SC", 2},
        LanguageCase{"zh-CN", "Noto Sans CJK SC", 2}, LanguageCase{"de", "Noto Sans", -1},
        LanguageCase{"ru", "Noto Sans", -1}, LanguageCase{"ms", "Noto Sans", -1},
        LanguageCase{"pt", "Noto Sans", -1}, LanguageCase{"th", "Noto Sans Thai", -1},
        LanguageCase{"ar", "Noto Sans Arabic", -1}, LanguageCase{"es", "Noto Sans", -1},
        LanguageCase{"id", "Noto Sans", -1}, LanguageCase{"tr", "Noto Sans", -1},
        LanguageCase{"fr", "Noto Sans", -1}, LanguageCase{"vi", "Noto Sans", -1},
        LanguageCase{"hi", "Noto Sans Devanagari", -1}),
    [](const auto& info) {
      std::string name = info.param.language;
      // gtest allows only letters, digits and underscores in these names, so "zh-Hant" becomes
      // "zh_Hant".
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(FontChoice, ScriptsInsideTextPickTheirFace) {
  // The script decides first, and the language settles what it leaves open: "Hani" gives the
  // Japanese face under ja, the Traditional Chinese one under zh-TW and the Simplified one under
  // en. Kana keeps the Japanese face even inside Chinese text.
  struct Case {
    const char* script;
    const char* language;
    FontFace face;
  } cases[] = {
      {"Latn", "ko", FontFace::CjkKr},  // Latin in Korean UI keeps the Korean face
      {"Hang", "en", FontFace::CjkKr},      {"Hani", "ja", FontFace::CjkJp},
      {"Hani", "zh-TW", FontFace::CjkTc},   {"Hani", "en", FontFace::CjkSc},
      {"Kana", "zh-Hans", FontFace::CjkJp}, {"Arab", "en", FontFace::Arabic},
      {"Latn", "ar", FontFace::Latin},      {"Deva", "en", FontFace::Devanagari},
      {"Cyrl", "ru", FontFace::Latin},      {"Thai", "th", FontFace::Thai},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::FaceForScript(c.script, c.language), c.face)
        << c.script << " in " << c.language;
}

TEST(FontLibrary, FolderFontsWinOverTheSystemsAndOthersStillResolve) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that overlap in time from sharing a folder.
  fs::path folder = fs::temp_directory_path() / ("plinkwhirl-fonts-" + std::to_string(getpid()));
  fs::create_directories(folder);
  FontLibrary system;
  fs::path thai = system.Locate(FontFace::Thai).path;
  // A copy of the system's own Thai font, so the two differ in place and file name but not in
  // content.
  fs::copy_file(thai, folder / "GameThai.ttf", fs::copy_options::overwrite_existing);

  FontLibrary fonts(folder);
  EXPECT_EQ(fonts.Locate(FontFace::Thai).path, (folder / "GameThai.ttf").string());
  // The folder holds no Latin font; falling back to the system's must still count as an exact
  // match.
  EXPECT_TRUE(fonts.Locate(FontFace::Latin).exact);
  EXPECT_EQ(fonts.Locate(FontFace::Latin).path, system.Locate(FontFace::Latin).path);
  fs::remove_all(folder);
}

TEST(Bidi, MixedArabicAndDigitsReadInNativeOrder) {
  // Written in logical order, as the letters are typed and stored. Read backwards, it is the order
  // they have on screen from left to right.
  const std::u32string level = U"\u0627\u0644\u0645\u0633\u062A\u0648\u0649";  // المستوى
  const std::u32string reversed(level.rbegin(), level.rend());
  // visual is read from the left edge. In a right-to-left line the number that ends the text
  // stands first on the left, as 12 and not 21.
  struct Case {
    std::u32string logical;
    bool rightToLeft;
    std::u32string visual;
  } cases[] = {
      // Arabic label: the words run right to left, the number keeps its digit order.
      {level + U" 12", true, U"12 " + reversed},
      {U"12 " + level, true, reversed + U" 12"},
      // An English line quoting Arabic: the Arabic and the number after it form one block.
      {U"Go " + level + U" 12", false, U"Go 12 " + reversed},
      {U"Level 12", false, U"Level 12"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::VisualOrder(c.logical, c.rightToLeft), c.visual);
}

}  // namespace
