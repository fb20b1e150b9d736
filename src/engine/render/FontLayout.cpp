#include "engine/render/FontLayout.h"

#include <SDL_ttf.h>
#include <fribidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "engine/Log.h"

namespace engine {

namespace {

std::u32string Decode(std::string_view utf8) {
  std::u32string text(utf8.size(), U'\0');
  auto* out = reinterpret_cast<FriBidiChar*>(text.data());
  text.resize(fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                         static_cast<FriBidiStrIndex>(utf8.size()), out));
  return text;
}

std::string Encode(std::u32string_view text) {
  std::string utf8(text.size() * 4 + 1, '\0');
  auto* in = reinterpret_cast<const FriBidiChar*>(text.data());
  utf8.resize(fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, in,
                                         static_cast<FriBidiStrIndex>(text.size()), utf8.data()));
  return utf8;
}

bool IsSpace(char32_t c) {
  return u_isWhitespace(static_cast<UChar32>(c));
}

bool IsMark(char32_t c) {
  int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

/// Characters no font needs to draw: spaces, controls, joiners.
bool IsBlank(char32_t c) {
  int8_t type = u_charType(static_cast<UChar32>(c));
  return IsSpace(c) || type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

/// The paragraph's levels by the bidirectional algorithm.
struct Bidi {
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  FriBidiParType base = FRIBIDI_PAR_LTR;

  Bidi(std::u32string_view text, bool rightToLeft) : types(text.size()), levels(text.size(), 0) {
    auto n = static_cast<FriBidiStrIndex>(text.size());
    auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(chars, n, types.data());
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                             levels.data())) {
      log::Error("Text: bidirectional analysis failed; keeping logical order");
      std::fill(levels.begin(), levels.end(), 0);
      base = FRIBIDI_PAR_LTR;
    }
  }

  /// Logical indices of the line [start, end) from left to right.
  std::vector<int> VisualMap(int start, int end) {
    std::vector<FriBidiStrIndex> map(levels.size());
    std::iota(map.begin(), map.end(), 0);
    if (end > start && !fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), end - start,
                                             start, base, levels.data(), nullptr, map.data()))
      log::Error("Text: bidirectional reordering failed; keeping logical order");
    return {map.begin() + start, map.begin() + end};
  }
};

/// Positions (character indices, ascending, ending with the text's size) where ICU allows a
/// break of the given kind.
std::vector<int> Breaks(UBreakIteratorType type, std::u32string_view text,
                        const std::string& locale) {
  std::u16string utf16;
  std::vector<int> toChar;  // UTF-16 index → character index
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<UChar32>(text[i]);
    int units = U16_LENGTH(c);
    for (int u = 0; u < units; ++u) toChar.push_back(static_cast<int>(i));
    if (units == 1) {
      utf16.push_back(static_cast<char16_t>(c));
    } else {
      utf16.push_back(static_cast<char16_t>(U16_LEAD(c)));
      utf16.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  toChar.push_back(static_cast<int>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it =
      ubrk_open(type, locale.c_str(), utf16.data(), static_cast<int32_t>(utf16.size()), &status);
  std::vector<int> breaks;
  if (U_FAILURE(status)) {
    log::Error("Text: no line breaking for \"{}\": {}", locale, u_errorName(status));
  } else {
    for (int32_t p = ubrk_next(it); p != UBRK_DONE; p = ubrk_next(it)) breaks.push_back(toChar[p]);
  }
  ubrk_close(it);
  if (breaks.empty() || breaks.back() != static_cast<int>(text.size()))
    breaks.push_back(static_cast<int>(text.size()));
  return breaks;
}

/// The shaper's script of a character; null for characters of any script (spaces, digits,
/// punctuation, marks), which take the script of their neighbours.
const char* OwnScript(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &status);
  if (U_FAILURE(status) || code == USCRIPT_COMMON || code == USCRIPT_INHERITED ||
      code == USCRIPT_UNKNOWN)
    return nullptr;
  return uscript_getShortName(code);
}

const char* DefaultScript(FontFace face) {
  switch (face) {
    case FontFace::Latin:
      return "Latn";
    case FontFace::Thai:
      return "Thai";
    case FontFace::Arabic:
      return "Arab";
    case FontFace::Devanagari:
      return "Deva";
    case FontFace::CjkKr:
      return "Hang";
    default:
      return "Hani";
  }
}

/// One paragraph (no '\n') analysed for layout.
class Paragraph {
 public:
  Paragraph(FontLibrary& fonts, std::u32string text, std::vector<int> runs,
            std::string_view language, int pixelSize)
      : fonts_(fonts),
        text_(std::move(text)),
        runs_(std::move(runs)),
        language_(language),
        locale_(language),
        pixelSize_(pixelSize),
        bidi_(text_, IsRightToLeft(language)) {
    std::replace(locale_.begin(), locale_.end(), '-', '_');
    AssignScripts();
    AssignFaces();
    AssignSegments();
  }

  int Size() const { return static_cast<int>(text_.size()); }

  /// Lines as [start, end) ranges, wrapped within maxWidth when it is positive.
  std::vector<std::pair<int, int>> Wrap(int maxWidth) {
    if (maxWidth <= 0) return {{0, Size()}};
    std::vector<std::pair<int, int>> lines;
    std::vector<int> breaks = LineBreaks();
    int start = 0, fit = -1;
    for (size_t i = 0; i < breaks.size();) {
      if (Width(start, breaks[i]) <= maxWidth) {
        fit = breaks[i++];
      } else if (fit > start) {
        lines.emplace_back(start, fit);
        start = fit;
      } else {
        int cut = CutWord(start, breaks[i], maxWidth);
        wordBroken_ |= cut < breaks[i];
        lines.emplace_back(start, cut);
        start = cut;
      }
    }
    if (start < Size() || lines.empty()) lines.emplace_back(start, Size());
    return lines;
  }

  /// A word wider than a line was broken between letters by the last Wrap.
  bool WordBroken() const { return wordBroken_; }

  /// The pieces of the line [start, end), left to right, trailing spaces dropped.
  TextLine Line(int start, int end) {
    end = TrimEnd(start, end);
    TextLine line;
    int first = -1, last = -1;
    auto flush = [&] {
      if (first < 0) return;
      TextPiece piece = Piece(first, last + 1);
      piece.x = line.width;
      line.width += piece.width;
      line.pieces.push_back(std::move(piece));
    };
    for (int i : bidi_.VisualMap(start, end)) {
      bool sameStretch =
          first >= 0 && segment_[i] == segment_[first] && (i == last + 1 || i == first - 1);
      if (!sameStretch) {
        flush();
        first = last = i;
      }
      first = std::min(first, i);
      last = std::max(last, i);
    }
    flush();
    return line;
  }

  const std::vector<FontFace>& Faces() const { return faces_; }

 private:
  void AssignScripts() {
    scripts_.assign(text_.size(), nullptr);
    const char* current = nullptr;
    for (size_t i = 0; i < text_.size(); ++i) {
      scripts_[i] = OwnScript(text_[i]);
      if (scripts_[i] && !current) current = scripts_[i];
    }
    if (!current) current = DefaultScript(PrimaryFace(language_));
    for (const char*& script : scripts_) script = script ? (current = script) : current;
  }

  void AssignFaces() {
    faces_.resize(text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
      FontFace preferred = FaceForScript(scripts_[i], language_);
      // A mark sits on its letter's glyph, so it stays in the letter's font.
      faces_[i] = i > 0 && IsMark(text_[i]) ? faces_[i - 1] : Covering(preferred, text_[i]);
    }
  }

  /// The first face in a fallback chain that has a glyph for the character.
  FontFace Covering(FontFace preferred, char32_t c) {
    if (IsBlank(c)) return preferred;
    FontFace primary = PrimaryFace(language_);
    for (FontFace face : {preferred, primary, FontFace::Latin, FaceForScript("Hani", language_)}) {
      TTF_Font* font = fonts_.Open(face, pixelSize_);
      if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return face;
    }
    return preferred;
  }

  void AssignSegments() {
    segment_.resize(text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
      bool same = i > 0 && bidi_.levels[i] == bidi_.levels[i - 1] && faces_[i] == faces_[i - 1] &&
                  scripts_[i] == scripts_[i - 1] && runs_[i] == runs_[i - 1];
      segment_[i] = i == 0 ? 0 : segment_[i - 1] + (same ? 0 : 1);
    }
  }

  int TrimEnd(int start, int end) const {
    while (end > start && IsSpace(text_[end - 1])) --end;
    return end;
  }

  /// One stretch of characters of a single segment, measured.
  TextPiece Piece(int start, int end) {
    TextPiece piece;
    piece.text = Encode(std::u32string_view(text_).substr(start, end - start));
    piece.face = faces_[start];
    piece.script = scripts_[start];
    piece.rightToLeft = FRIBIDI_LEVEL_IS_RTL(bidi_.levels[start]);
    piece.run = runs_[start];
    if (TTF_Font* font = fonts_.Open(piece.face, pixelSize_)) {
      PrepareFont(font, piece);
      int h = 0;
      TTF_SizeUTF8(font, piece.text.c_str(), &piece.width, &h);
    }
    return piece;
  }

  /// Width of the logical range [start, end) without its trailing spaces.
  int Width(int start, int end) {
    end = TrimEnd(start, end);
    int width = 0;
    for (int i = start; i < end;) {
      int j = i;
      while (j < end && segment_[j] == segment_[i]) ++j;
      width += Piece(i, j).width;
      i = j;
    }
    return width;
  }

  /// Where ICU allows a line break, less the breaks inside a word that closing punctuation
  /// closes: the punctuation takes the whole word down with it ("割ろう！", never "う！").
  std::vector<int> LineBreaks() const {
    std::vector<int> breaks = Breaks(UBRK_LINE, text_, locale_);
    std::vector<int> words = Breaks(UBRK_WORD, text_, locale_);
    words.insert(words.begin(), 0);
    for (int p = 0; p < Size(); ++p) {
      if (!IsClosingPunctuation(text_[p]) || (p > 0 && IsClosingPunctuation(text_[p - 1])))
        continue;
      int wordEnd = p;
      while (wordEnd > 0 && IsSpace(text_[wordEnd - 1])) --wordEnd;
      // The last word boundary before the word's end is where the word starts.
      auto after = std::lower_bound(words.begin(), words.end(), wordEnd);
      int wordStart = after == words.begin() ? 0 : *std::prev(after);
      std::erase_if(breaks, [&](int b) { return b > wordStart && b <= p; });
    }
    return breaks;
  }

  /// Where to cut a word too wide for a line: the last letter boundary that fits, at least one,
  /// never just before closing punctuation.
  int CutWord(int start, int end, int maxWidth) {
    if (graphemes_.empty()) graphemes_ = Breaks(UBRK_CHARACTER, text_, locale_);
    int cut = -1;
    for (int g : graphemes_) {
      if (g <= start) continue;
      if (g >= end || (cut >= 0 && Width(start, g) > maxWidth)) break;
      if (!IsClosingPunctuation(text_[g])) cut = g;
    }
    return cut >= 0 ? cut : end;
  }

  FontLibrary& fonts_;
  std::u32string text_;
  std::vector<int> runs_;
  std::string language_;
  std::string locale_;
  int pixelSize_;
  Bidi bidi_;
  std::vector<const char*> scripts_;
  std::vector<FontFace> faces_;
  std::vector<int> segment_;
  std::vector<int> graphemes_;
  bool wordBroken_ = false;
};

/// The rows the glyphs of the lines reach, from the highest to the lowest.
void MeasureInk(FontLibrary& fonts, TextLayout& layout) {
  bool inked = false;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    int above = 0, below = 0;  // of the baseline
    for (const TextPiece& piece : layout.lines[i].pieces) {
      TTF_Font* font = fonts.Open(piece.face, layout.pixelSize);
      if (!font) continue;
      for (char32_t c : Decode(piece.text)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (IsBlank(c) || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minX, &maxX, &minY,
                                             &maxY, &advance) != 0)
          continue;
        above = std::max(above, maxY);
        below = std::max(below, -minY);
        inked = true;
      }
    }
    const int baseline = static_cast<int>(i) * layout.lineHeight + layout.ascent;
    layout.inkTop = i == 0 ? baseline - above : std::min(layout.inkTop, baseline - above);
    layout.inkBottom = std::max(layout.inkBottom, baseline + below);
  }
  if (!inked) layout.inkTop = layout.inkBottom = 0;
}

// A line fewer reads better than a slightly larger size: best fit keeps this share of the
// size for it.
constexpr float kSizeForALineFewer = 0.8f;

/// The largest size in [low, high] whose layout passes; none when even low fails. A smaller
/// size passes whenever a larger one does, so halving finds it.
template <class LayOut, class Passes>
std::optional<TextLayout> Largest(int low, int high, const LayOut& layOut, const Passes& passes) {
  std::optional<TextLayout> best;
  while (low <= high) {
    int size = low + (high - low) / 2;
    TextLayout layout = layOut(size);
    if (passes(layout)) {
      best = std::move(layout);
      low = size + 1;
    } else {
      high = size - 1;
    }
  }
  return best;
}

}  // namespace

std::u32string VisualOrder(std::u32string_view logical, bool rightToLeft) {
  Bidi bidi(logical, rightToLeft);
  std::u32string visual;
  for (int i : bidi.VisualMap(0, static_cast<int>(logical.size()))) visual.push_back(logical[i]);
  return visual;
}

void PrepareFont(TTF_Font* font, const TextPiece& piece) {
  TTF_SetFontDirection(font, piece.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, piece.script.c_str());
}

TextLayout LayOutText(FontLibrary& fonts, const std::vector<TextRun>& runs,
                      std::string_view language, int pixelSize, int maxWidth) {
  TextLayout layout;
  layout.pixelSize = pixelSize;
  std::vector<FontFace> used{PrimaryFace(language)};
  std::u32string text;
  std::vector<int> owners;
  auto endParagraph = [&] {
    Paragraph paragraph(fonts, std::move(text), std::move(owners), language, pixelSize);
    for (auto [start, end] : paragraph.Wrap(maxWidth)) {
      layout.lines.push_back(paragraph.Line(start, end));
      layout.width = std::max(layout.width, layout.lines.back().width);
    }
    layout.wordBroken |= paragraph.WordBroken();
    used.insert(used.end(), paragraph.Faces().begin(), paragraph.Faces().end());
    text.clear();
    owners.clear();
  };
  for (size_t run = 0; run < runs.size(); ++run) {
    for (char32_t c : Decode(runs[run].text)) {
      if (c == U'\n') {
        endParagraph();
      } else if (c != U'\r') {
        text.push_back(c);
        owners.push_back(static_cast<int>(run));
      }
    }
  }
  endParagraph();

  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  int descent = 0;
  for (FontFace face : used) {
    TTF_Font* font = fonts.Open(face, pixelSize);
    if (!font) continue;
    layout.ascent = std::max(layout.ascent, TTF_FontAscent(font));
    descent = std::max(descent, -TTF_FontDescent(font));
    layout.lineHeight = std::max(layout.lineHeight, TTF_FontLineSkip(font));
  }
  layout.height =
      layout.ascent + descent + (static_cast<int>(layout.lines.size()) - 1) * layout.lineHeight;
  MeasureInk(fonts, layout);
  return layout;
}

bool Fits(const TextLayout& layout, const FitBox& box) {
  const int top = (box.height - layout.height) * (static_cast<int>(box.align) / 3) / 2;
  return layout.width <= box.width && top + layout.inkTop >= 0 &&
         top + layout.inkBottom <= box.height && !layout.wordBroken;
}

TextLayout FitText(FontLibrary& fonts, const std::vector<TextRun>& runs, std::string_view language,
                   int maxPixelSize, const FitBox& box) {
  auto layOut = [&](int size) {
    return LayOutText(fonts, runs, language, size, box.wrap ? std::max(box.width, 1) : 0);
  };
  auto fits = [&](const TextLayout& layout) { return Fits(layout, box); };
  const int minSize = std::min(box.minPixelSize, maxPixelSize);
  std::optional<TextLayout> best = layOut(maxPixelSize);
  if (!fits(*best)) best = Largest(minSize, maxPixelSize - 1, layOut, fits);
  if (!best) return layOut(minSize);
  // Fewer lines, while that costs little of the largest size.
  const int floor = std::max(
      minSize,
      static_cast<int>(std::ceil(static_cast<float>(best->pixelSize) * kSizeForALineFewer)));
  while (best->lines.size() > 1) {
    const size_t fewer = best->lines.size() - 1;
    std::optional<TextLayout> tighter = Largest(
        floor, best->pixelSize - 1, layOut,
        [&](const TextLayout& layout) { return fits(layout) && layout.lines.size() <= fewer; });
    if (!tighter) break;
    best = std::move(tighter);
  }
  return *best;
}

bool IsClosingPunctuation(char32_t c) {
  auto code = static_cast<UChar32>(c);
  auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(code, UCHAR_LINE_BREAK));
  int8_t type = u_charType(code);
  switch (lineBreak) {
    case U_LB_CLOSE_PUNCTUATION:  // 。、」)
    case U_LB_CLOSE_PARENTHESIS:  // ) ]
    case U_LB_EXCLAMATION:        // ! ? ！ ؟
    case U_LB_INFIX_NUMERIC:      // , . : ;
    case U_LB_INSEPARABLE:        // …
      return true;
    case U_LB_BREAK_AFTER:  // the danda "।", but not the breaking spaces and hyphens
      return type == U_OTHER_PUNCTUATION;
    default:
      return type == U_FINAL_PUNCTUATION;  // » ’
  }
}

}  // namespace engine
