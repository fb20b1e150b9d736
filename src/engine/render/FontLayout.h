#pragma once
// Lays text runs out in lines: reading order of mixed directions (FriBidi), a font and script
// per stretch of text (SDL_ttf has no fallback), and line breaks where a native reader allows
// them (ICU: at spaces, between CJK characters, between Thai words). Closing punctuation keeps
// the whole word it closes on its line, so no line starts with "！" or holds only "う！".
// Best fit finds the largest size at which a text fits a box.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"

namespace engine {

/// A stretch of one line set in one font, direction, script and colour, shaped as one.
struct TextPiece {
  std::string text;  // UTF-8 in logical order; HarfBuzz lays right-to-left text out visually
  FontFace face = FontFace::Latin;
  std::string script;  // ISO 15924 code for the shaper ("Arab", "Deva"…)
  bool rightToLeft = false;
  int run = 0;    // the TextRun it comes from (its colour)
  int x = 0;      // pixels from the line's left end
  int width = 0;  // advance in pixels
};

struct TextLine {
  std::vector<TextPiece> pieces;  // left to right
  int width = 0;
};

/// Lines in pixels at one font size. Every line has the same height.
struct TextLayout {
  std::vector<TextLine> lines;  // at least one (empty for empty text)
  int width = 0;                // the widest line
  int height = 0;               // top of the first line to the bottom of the last
  int ascent = 0;               // top of a line to its baseline
  int lineHeight = 0;           // baseline to baseline
  int pixelSize = 0;            // the size it is set at
  bool wordBroken = false;      // a word wider than a line was broken between letters
  // The glyphs' own reach, from the top: fonts leave room above and below their letters for
  // marks (Arabic's is almost an em), so a line can sit in less than its height.
  int inkTop = 0;
  int inkBottom = 0;
};

/// A box in pixels that a text is set in, aligned as it is drawn; best fit's smallest size.
struct FitBox {
  int width = 0;
  int height = 0;
  bool wrap = false;  // lines wrap within the width
  TextAlign align = TextAlign::UpperLeft;
  int minPixelSize = 1;
};

/// Code points of one paragraph in visual order (left to right) by the Unicode bidirectional
/// algorithm; the base direction is right to left when rightToLeft, else that of the first
/// strong letter.
std::u32string VisualOrder(std::u32string_view logical, bool rightToLeft);

/// Lays runs out at a pixel size (em) in the fonts of a language. maxWidth > 0 wraps lines
/// within it (a word wider than a line is broken between letters); '\n' always starts a line.
TextLayout LayOutText(FontLibrary& fonts, const std::vector<TextRun>& runs,
                      std::string_view language, int pixelSize, int maxWidth);

/// Best fit: the runs laid out at the largest size from maxPixelSize down to box.minPixelSize
/// at which they fit the box on whole lines, no word broken between letters; at the smallest
/// size when none fits. A wrapped text takes a line fewer where that costs at most a fifth of
/// the size ("Enviar comentarios" on one line rather than two barely larger).
TextLayout FitText(FontLibrary& fonts, const std::vector<TextRun>& runs, std::string_view language,
                   int maxPixelSize, const FitBox& box);

/// Whether a laid-out text fits a box: no wider, its glyphs neither above nor below the box
/// where the alignment puts them, and no word broken.
bool Fits(const TextLayout& layout, const FitBox& box);

/// Punctuation that closes what stands before it and never starts a line: stops, commas, "!",
/// "?", closing brackets and quotes ("。", "、", "！", ")", "」", "»", "…", "।").
bool IsClosingPunctuation(char32_t c);

/// Sets a font's shaping direction and script for a piece; call before sizing or rendering.
void PrepareFont(TTF_Font* font, const TextPiece& piece);

}  // namespace engine
