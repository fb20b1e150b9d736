/*
 * Follows text from measuring to pixels. The layout tests call LayOutText with a font library and
 * read back lines and their pieces; the fixture tests go through TextRenderer to measure, shrink
 * and draw; the sample-sheet tests draw into a surface in memory and count the pixels that
 * changed. A TextCommand carries the label through all of the renderer's calls, with its runs,
 * language, rectangle, size and transform. Drawing makes textures that belong to an SDL renderer,
 * so they are released before that renderer is destroyed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/render/FontLayout.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextRenderer.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::TextAlign;
using engine::TextCommand;
using engine::TextRun;

TextCommand Label(std::string text, std::string language, Rect rect, float size = 32.f,
                  TextAlign align = TextAlign::MiddleLeft) {
  TextCommand command;
  command.runs = {{std::move(text), Color::White()}};
  command.language = std::move(language);
  command.rect = rect;
  command.fontSize = size;
  command.align = align;
  return command;
}

// Turns UTF-8 into code points, so the first character of a line can be compared as one value. The
// input must be complete, valid UTF-8, since continuation bytes are read without a check.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    // The lead byte tells how many bytes follow: none below 0x80, one below 0xE0, two below 0xF0,
    // otherwise three.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The shifted mask keeps the lead byte's own bits. For the bytes E0 B8 81, extra is 2 and the
    // mask 0x0F leaves 0; then 0x38 and 0x01 are shifted in and give U+0E01.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Joins the pieces in stored order, which is left to right on the line. Where directions mix, this
// is not the order of the original text.
std::string LineText(const engine::TextLine& line) {
  std::string text;
  for (const auto& piece : line.pieces) text += piece.text;
  return text;
}

class TextFixture : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so no test sees fonts or textures kept by another.
  engine::TextRenderer text_;
};

TEST_F(TextFixture, MeasureGrowsWithTextAndFontSize) {
  engine::Vec2 shortText = text_.Measure(Label("Hello", "en", {0, 0, 0, 0}));
  engine::Vec2 longText = text_.Measure(Label("Hello there", "en", {0, 0, 0, 0}));
  engine::Vec2 big = text_.Measure(Label("Hello", "en", {0, 0, 0, 0}, 64.f));
  EXPECT_GT(shortText.x, 0);
  EXPECT_GT(longText.x, shortText.x);
  // The tolerance leaves room for rounding at the two font sizes, which keeps the ratio from being
  // exactly 2.
  EXPECT_NEAR(big.x / shortText.x, 2.f, 0.1f);
  EXPECT_NEAR(big.y / shortText.y, 2.f, 0.1f);

  // On a canvas scaled by two the local size stays the same: the font is just sharper.
  TextCommand scaled = Label("Hello", "en", {0, 0, 0, 0});
  scaled.toScreen = engine::Affine2::TRS({0, 0}, 0, {2, 2});
  EXPECT_NEAR(text_.Measure(scaled).x, shortText.x, 1.f);
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  engine::FontLibrary fonts;
  std::vector<TextRun> runs{{"one two three four five", Color::White()}};
  // A line width of 0 turns wrapping off, so this gives the width of the text on a single line.
  auto width = [&](const char* text) {
    return engine::LayOutText(fonts, {{text, Color::White()}}, "en", 32, 0).width;
  };
  // Taken from the font in use rather than written as a number: the wider of the two-word lines
  // expected below, plus two pixels to spare.
  int lineWidth = std::max(width("one two"), width("four five")) + 2;
  // Guards the test itself: if three words fitted the line, the expected breaks would be wrong.
  ASSERT_LT(lineWidth, width("one two three"));
  engine::TextLayout layout = engine::LayOutText(fonts, runs, "en", 32, lineWidth);
  std::vector<std::string> lines;
  for (const auto& line : layout.lines) {
    lines.push_back(LineText(line));
    EXPECT_LE(line.width, lineWidth);
  }
  // The space at a break belongs to neither line.
  EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four five"}));
  EXPECT_EQ(engine::LayOutText(fonts, runs, "en", 32, 0).lines.size(), 1u);
  // A newline ends the line even with wrapping off.
  EXPECT_EQ(engine::LayOutText(fonts, {{"a\nb", Color::White()}}, "en", 32, 0).lines.size(), 2u);
}

TEST(TextLayout, WrapsThaiAndJapaneseWhereAReaderAllows) {
  engine::FontLibrary fonts;
  struct Case {
    const char* language;
    const char* text;
    std::u32string neverStartsLine;
  } cases[] = {
      // Thai has no spaces between words; marks and following vowels never start a line.
      {"th", "ยิงฟองสีเดียวกันให้ครบสามลูกเพื่อทำลายฟองทั้งหมดบนกระดาน",
       U"\u0E30\u0E31\u0E32\u0E33\u0E34\u0E35\u0E36\u0E37\u0E38\u0E39\u0E3A\u0E45\u0E47\u0E48"
       U"\u0E49\u0E4A\u0E4B\u0E4C\u0E4D\u0E4E"},
      // Japanese breaks between characters, but not before closing punctuation or small kana.
      {"ja", "同じ色のバブルを三つそろえて、すべてのバブルを消そう。レベルクリアを目指せ！",
       U"、。！ゃゅょっァィゥェォャュョッー"},
  };
  for (const Case& c : cases) {
    engine::TextLayout layout =
        engine::LayOutText(fonts, {{c.text, Color::White()}}, c.language, 32, 200);
    // With fewer lines there would be hardly a break to check.
    EXPECT_GE(layout.lines.size(), 3u) << c.language;
    std::string joined;
    for (const auto& line : layout.lines) {
      EXPECT_LE(line.width, 200) << c.language;
      std::u32string text = Decode(LineText(line));
      // An assertion and not an expectation, because the first character is read next.
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(c.neverStartsLine.find(text[0]), std::u32string::npos)
          << c.language << " line starts with U+" << std::hex << static_cast<int>(text[0]);
      joined += LineText(line);
    }
    // Neither sample contains a space, so no character may vanish at a break and the joined lines
    // must equal the input.
    EXPECT_EQ(joined, c.text) << "wrapping loses or repeats nothing";
  }
}

TEST(TextLayout, ArabicPiecesRunRightToLeftWithDigitsInArabicFont) {
  engine::FontLibrary fonts;
  engine::TextLayout layout =
      engine::LayOutText(fonts, {{"المستوى 12", Color::White()}}, "ar", 32, 0);
  ASSERT_EQ(layout.lines.size(), 1u);
  // Pieces are stored from left to right as drawn, while the text inside a piece stays in logical
  // order. That is why the word ends in the space that lies between it and the number on screen.
  const auto& pieces = layout.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 2u);  // "12" on the left, then the word with its space
  EXPECT_EQ(pieces[0].text, "12");
  EXPECT_FALSE(pieces[0].rightToLeft);
  EXPECT_EQ(pieces[1].text, "المستوى ");
  EXPECT_TRUE(pieces[1].rightToLeft);
  // The digits take the face of the label's language and not the Latin one.
  for (const auto& piece : pieces) EXPECT_EQ(piece.face, engine::FontFace::Arabic);
}

TEST(TextLayout, ClosingPunctuationKeepsTheWordItCloses) {
  engine::FontLibrary fonts;
  auto layOut = [&](const char* text, const char* language, int width) {
    std::vector<std::string> lines;
    for (const auto& line :
         engine::LayOutText(fonts, {{text, Color::White()}}, language, 32, width).lines)
      lines.push_back(LineText(line));
    return lines;
  };
  auto width = [&](const char* text) {
    return engine::LayOutText(fonts, {{text, Color::White()}}, "de", 32, 0).width;
  };
  // Six of the seven Chinese characters fit, which would leave the mark alone; the line ends after
  // four instead, so the last word stays whole beside it. The German word fits with one pixel to
  // spare but its "!" does not, so the final g moves down with the mark.
  struct Case {
    const char* what;
    const char* language;
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      // Ten characters fit a line: "う！" alone is what a break between characters leaves.
      {"Japanese", "ja", "すべてのバブルを割ろう！", 10 * 32 + 5, {"すべてのバブルを割", "ろう！"}},
      {"Chinese", "zh-Hans", "消除所有泡泡！", 6 * 32 + 5, {"消除所有", "泡泡！"}},
      // A word too wide for any line is broken between letters, never just before its "!".
      {"a word cut between letters",
       "de",
       "Datenschutzerklärung!",
       width("Datenschutzerklärung") + 1,
       {"Datenschutzerklärun", "g!"}},
  };
  for (const Case& c : cases) EXPECT_EQ(layOut(c.text, c.language, c.width), c.lines) << c.what;
}

TEST(TextLayout, ClosingPunctuationIsWhatNeverStartsALine) {
  // A loop over a string literal also visits its terminating zero, and !c lets that one pass.
  for (char32_t c : U"。、！？!?),.:;」』】»…।؟")
    EXPECT_TRUE(!c || engine::IsClosingPunctuation(c)) << "U+" << std::hex << static_cast<int>(c);
  // Opening marks, straight quotes, letters, a digit, a hyphen and a space. The terminating zero
  // comes through here too and must give false.
  for (char32_t c : U"「『(【«¿¡\"'a1- あ")
    EXPECT_FALSE(engine::IsClosingPunctuation(c)) << "U+" << std::hex << static_cast<int>(c);
}

TEST_F(TextFixture, BestFitShrinksTextUntilItFitsItsRectangleOnWholeLines) {
  // An expected size of 0 stands for the cases whose exact result depends on the font's
  // measurements; they are checked by their limits instead.
  struct Case {
    const char* what;
    const char* language;
    const char* text;
    Rect rect;
    bool wrap;
    float expectedSize;  // 0: smaller than 32, the largest that fits
  } cases[] = {
      {"fits as it is", "en", "On", {0, 0, 200, 60}, false, 32},
      // Arabic's font leaves almost an em above and below its letters; the letters fit.
      {"Arabic in less than its line height", "ar", "الإعدادات", {0, 0, 200, 44}, false, 28},
      {"too tall", "en", "Hg", {0, 0, 200, 24}, false, 0},
      {"too wide for one line", "de", "Nutzungsbedingungen", {0, 0, 200, 60}, false, 0},
      {"wrapped at spaces",
       "de",
       "Fallende Blasen laden die Bombe auf!",
       {0, 0, 300, 100},
       true,
       0},
      // Wrapping would break the word between letters at 32: it shrinks instead.
      {"one long word, wrapped", "de", "Datenschutzerklärung", {0, 0, 200, 100}, true, 0},
      // Scripts without spaces break between characters and keep their size.
      {"Japanese, wrapped", "ja", "すべてのバブルを割ろう！", {0, 0, 200, 100}, true, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Arabic label starts at 28 and the others at 32, so an expected 28 or 32 means that
    // nothing shrank. The std::string makes this a comparison of contents, not of pointers.
    TextCommand label = Label(c.text, c.language, c.rect, c.language == std::string("ar") ? 28 : 32,
                              TextAlign::MiddleCenter);
    label.wrap = c.wrap;
    // A minimum above zero lets the size shrink. It is set back to 0 further down, where one fixed
    // size is to be measured.
    label.minFontSize = 12;
    engine::TextMetrics fitted = text_.Metrics(label);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LE(fitted.size.x, c.rect.width);
    // A wrapped line could always be made narrow enough by cutting a word, so fitting the width is
    // not proof enough: the size has to drop before a word is cut.
    EXPECT_FALSE(fitted.wordBroken);
    if (c.expectedSize > 0) {
      EXPECT_EQ(fitted.fontSize, c.expectedSize);
      continue;
    }
    EXPECT_LT(fitted.fontSize, 32);
    EXPECT_GE(fitted.fontSize, 12);
    // One size up no longer fits.
    TextCommand bigger = label;
    bigger.minFontSize = 0;
    bigger.fontSize = fitted.fontSize + 1;
    // This shows that the fitted size is the largest one, without naming a number that would
    // change with the font.
    EXPECT_FALSE(text_.Metrics(bigger).fits);
  }

  // Nothing fits: the smallest size, spilling over.
  TextCommand tiny = Label("Datenschutzerklärung", "de", {0, 0, 40, 20}, 32);
  tiny.wrap = false;
  tiny.minFontSize = 16;
  engine::TextMetrics least = text_.Metrics(tiny);
  EXPECT_EQ(least.fontSize, 16);
  EXPECT_FALSE(least.fits);
  // The reported width is the real one, even past the rectangle's 40, so a caller can see how far
  // the text spills.
  EXPECT_GT(least.size.x, 40);

  // On a canvas scaled by two the fit is the same in local units.
  TextCommand scaled = Label("Nutzungsbedingungen", "de", {0, 0, 200, 60}, 32);
  scaled.minFontSize = 12;
  float unscaled = text_.Metrics(scaled).fontSize;
  scaled.toScreen = engine::Affine2::TRS({0, 0}, 0, {2, 2});
  // Half a local unit is one pixel on a canvas scaled by two.
  EXPECT_NEAR(text_.Metrics(scaled).fontSize, unscaled, 0.5f);
}

// A sheet of every script the game shows, drawn headless through the software renderer.
class SampleSheet : public TextFixture {
 protected:
  static constexpr int kWidth = 1000, kRowHeight = 64;

  void SetUp() override {
    // The software renderer draws straight into this surface, so pixels can be read from memory
    // without a window. It does not own the surface, which has to be freed separately.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, 1400, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    // This colour is 0x1E2846, the value Ink takes for background, so the two have to change
    // together.
    SDL_SetRenderDrawColor(renderer_, 30, 40, 70, 255);
    SDL_RenderClear(renderer_);
  }
  void TearDown() override {
    // The order matters: textures go before the renderer they belong to, and the surface goes last
    // because the renderer draws into it.
    text_.ReleaseTextures();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  /// Pixels in a screen rectangle that differ from the background.
  int Ink(Rect area) const {
    int count = 0;
    // The area may reach past the right or lower edge, where the loops stop at the surface. Its x
    // and y must not be negative.
    for (int y = static_cast<int>(area.y); y < area.y + area.height && y < surface_->h; ++y)
      for (int x = static_cast<int>(area.x); x < area.x + area.width && x < surface_->w; ++x) {
        // pitch counts bytes, so dividing by 4 turns the row offset into pixels.
        uint32_t p = static_cast<uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        // The mask drops alpha, so a pixel counts by its colour alone.
        if ((p & 0xFFFFFF) != 0x1E2846) ++count;
      }
    return count;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SampleSheet, EveryScriptLeavesInk) {
  const std::pair<const char*, const char*> samples[] = {
      {"en", "Level 12 cleared! Pop every bubble"},
      {"ko", "레벨 12 클리어! 모든 버블을 터뜨리세요 (OK)"},
      {"ja", "レベル12クリア！すべてのバブルを割ろう"},
      {"zh-Hans", "第12关 通关！消除所有泡泡"},
      {"zh-Hant", "第12關 過關！消除所有泡泡"},
      {"th", "ด่าน 12 ผ่านแล้ว! ยิงฟองให้หมดเลย"},
      {"ar", "المستوى 12 — أحسنت! (٣ نجوم)"},
      {"hi", "स्तर 12 पूरा! सभी बुलबुले फोड़ें, क्षमा, श्री"},
      {"ru", "Уровень 12 пройден! Лопни все пузыри"},
      {"vi", "Cấp độ 12 — Tuyệt vời! Bắn hết bong bóng"},
      {"tr", "Bölüm 12 geçildi! Şimdi ğüşıöç"},
      {"de", "Größer: Blasen zerplatzen lassen!"},
  };
  // y runs down the sheet and moves on past each block. rows gathers the areas that must show ink,
  // which are checked together at the end.
  float y = 10;
  std::vector<Rect> rows;
  for (auto [language, text] : samples) {
    Rect row{20, y, kWidth - 40, kRowHeight - 8};
    text_.Draw(renderer_, Label(text, language, row));
    rows.push_back(row);
    y += kRowHeight;
  }

  // Coloured runs, right-aligned.
  TextCommand runs =
      Label("", "en", {20, y, kWidth - 40, kRowHeight - 8}, 32, TextAlign::MiddleRight);
  // Replaces the one empty run that Label made with four, laid out one after another on the same
  // line.
  runs.runs = {{"Get ", Color::White()},
               {"500", Color::FromBytes(255, 210, 40)},
               {" coins ", Color::FromBytes(90, 230, 120)},
               {"now!", Color::FromBytes(255, 90, 90)}};
  text_.Draw(renderer_, runs);
  rows.push_back(runs.rect);
  y += kRowHeight;

  // Wrapped labels side by side in narrow boxes; a y-up canvas scaled by two; a half-faded one.
  const std::pair<const char*, const char*> wrapped[] = {
      {"en", "Aim with the guide line and bounce off the walls"},
      {"th", "ยิงฟองสีเดียวกันให้ครบสามลูกเพื่อทำลาย"},
      {"ja", "同じ色のバブルを三つそろえて消そう。"},
      {"ar", "اجمع ثلاث فقاعات من نفس اللون لتفجيرها"},
  };
  float x = 20;
  for (auto [language, text] : wrapped) {
    Rect box{x, y, 220, 200};
    TextCommand label = Label(text, language, box, 28, TextAlign::UpperCenter);
    text_.Draw(renderer_, label);
    SDL_SetRenderDrawColor(renderer_, 90, 100, 140, 255);
    SDL_FRect frame{box.x, box.y, box.width, box.height};
    SDL_RenderDrawRectF(renderer_, &frame);
    rows.push_back(box);
    x += 240;
  }
  y += 210;

  TextCommand canvas =
      Label("Canvas ×2 — 점수 1,250", "ko", {0, -60, 480, 60}, 20, TextAlign::MiddleCenter);
  // Screen x is 20 + 2 * local x and screen y is y - 2 * local y. The local rectangle from (0,
  // -60) to (480, 0) thus covers 960 x 120 pixels from (20, y), the area added to rows below.
  canvas.toScreen = {2, 0, 0, -2, 20, y};  // local y up, two pixels per unit
  text_.Draw(renderer_, canvas);
  rows.push_back({20, y, 960, 120});
  y += 130;

  TextCommand faded = Label("Half faded, clipped at the right", "en", {20, y, 960, 50}, 32);
  faded.alpha = 0.5f;
  faded.hasClip = true;
  // The clip is in screen pixels and ends at x = 330. The text starts at 20, so 310 pixels of it
  // can show, and the check for stray ink starts a little further right, at 340.
  faded.clip = {0, y, 330, 50};
  text_.Draw(renderer_, faded);
  EXPECT_EQ(Ink({340, y, 600, 50}), 0) << "the clip holds";
  rows.push_back({20, y, 310, 50});
  y += 60;

  TextCommand tilted =
      Label("Tilted 15°: Bonus!", "en", {0, 0, 400, 50}, 32, TextAlign::MiddleCenter);
  // Turned by 15 degrees, the 400 x 50 box is about 400 * sin 15 + 50 * cos 15 = 152 pixels high,
  // hence the tall area below.
  tilted.toScreen = engine::Affine2::TRS({500, y}, 15, {1, 1});
  text_.Draw(renderer_, tilted);
  rows.push_back({500, y, 400, 150});

  // Flushes drawing that the renderer may still hold back, so the surface saved and counted below
  // is complete.
  SDL_RenderPresent(renderer_);
  std::string path = std::string(PLINKWHIRL_BINARY_DIR) + "/text-sample-sheet.png";
  ASSERT_EQ(IMG_SavePNG(surface_, path.c_str()), 0) << IMG_GetError();
  // Counted after the sheet is saved, so a row that fails can be looked at in the picture.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_GT(Ink(rows[i]), 200) << "row " << i;

  // Coloured runs keep their colours.
  bool yellow = false;
  for (int py = static_cast<int>(runs.rect.y); py < runs.rect.y + runs.rect.height; ++py)
    for (int px = 0; px < kWidth; ++px) {
      uint32_t p = static_cast<uint32_t*>(surface_->pixels)[py * surface_->pitch / 4 + px];
      // 0xFFFFD228 is the opaque (255, 210, 40) of the "500" run. Glyph edges are blended with the
      // background and do not match, but one fully covered pixel is enough.
      yellow |= p == 0xFFFFD228;
    }
  EXPECT_TRUE(yellow);
}

TEST_F(SampleSheet, DrawsAgainWithAnotherRenderer) {
  TextCommand label = Label("Again", "en", {20, 10, 300, 50});
  text_.Draw(renderer_, label);
  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 400, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* second = SDL_CreateSoftwareRenderer(other);
  // The same background as in SetUp, because Ink compares against no other.
  SDL_SetRenderDrawColor(second, 30, 40, 70, 255);
  SDL_RenderClear(second);
  // A texture works only with the renderer that made it, so what the first draw left behind cannot
  // serve here.
  text_.Draw(second, label);
  SDL_RenderPresent(second);
  // Ink reads surface_, so the second surface takes its place for one check. It is swapped back
  // right after, since TearDown must free the first one.
  std::swap(surface_, other);
  EXPECT_GT(Ink({20, 10, 300, 50}), 100);
  std::swap(surface_, other);
  // Released while the second renderer still exists, since destroying it first would take its
  // textures along.
  text_.ReleaseTextures();
  SDL_DestroyRenderer(second);
  SDL_FreeSurface(other);
  text_.Draw(renderer_, label);  // the first renderer still works after the switch back
  EXPECT_GT(Ink({20, 10, 300, 50}), 100);
}

}  // namespace
