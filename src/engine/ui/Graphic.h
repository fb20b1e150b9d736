#pragma once
// What UI nodes show: images and text labels. Both fade (AlphaTarget) and, when raycastTarget
// is on, catch pointers over their rectangle.

#include <string>
#include <string_view>
#include <vector>

#include "engine/AlphaTarget.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiComponent.h"

namespace engine {

struct Sprite;
class RectTransform;

/// Where a graphic lands this frame, gathered from its canvas and ancestors.
struct UiDrawState {
  Affine2 toScreen;  // the node's local space to screen pixels
  float alpha = 1;   // product of the canvas groups above
  bool blocksRaycasts = true;
  bool hasClip = false;
  Rect clip;  // screen pixels
  SortKey key;
};

class Graphic : public UiComponent, public AlphaTarget {
 public:
  Graphic() : UiComponent(Role::Graphic) {}
  Color color = Color::White();
  /// Catches pointers (and so hides what lies below it from them).
  bool raycastTarget = true;

  float Alpha() const override { return color.a; }
  /// Clamped to 0..1.
  void SetAlpha(float alpha) override { color.a = Clamp01(alpha); }
  /// The node's layout rectangle (a graphic always has one).
  RectTransform& Layout() const;
  /// Records this frame's draw commands; nothing when fully transparent.
  virtual void Record(const UiDrawState& state, DrawList& list) const = 0;

 protected:
  void Awake() override;
  /// Commands carry the state's key and clip.
  static void Stamp(const UiDrawState& state, SortKey& key, bool& hasClip, Rect& clip);
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

/// A sprite (or, with none, a flat rectangle in its colour) stretched over the node's rectangle.
class Image : public Graphic {
 public:
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0 fills from the left (or bottom), 1 from the right (or top).
  int fillOrigin = 0;
  /// Shown fraction for Filled images, 0..1.
  float fillAmount = 1;
  /// Simple and Filled images keep the sprite's aspect, fitted inside the rect about the pivot.
  bool preserveAspect = false;

  /// Uses the sprite of that name, looked up through the event system's sprite lookup when
  /// first drawn; an unknown name is logged once and draws nothing. "" = a flat rectangle.
  void SetSprite(std::string_view name);
  const std::string& SpriteName() const { return spriteName_; }
  /// The sprite in use; null for a flat rectangle or a name not (yet) found.
  const Sprite* GetSprite() const;

  void Record(const UiDrawState& state, DrawList& list) const override;

 private:
  void AddQuad(const UiDrawState& state, DrawList& list, const Sprite* sprite, Rect source,
               Rect local) const;
  void RecordSliced(const UiDrawState& state, DrawList& list, const Sprite& sprite,
                    Rect local) const;
  Rect Fitted(const Sprite& sprite, Rect local) const;

  std::string spriteName_;
  mutable const Sprite* sprite_ = nullptr;
  mutable int resolvedGeneration_ = -1;  // the sprite lookup the name was last resolved with
  mutable bool reported_ = false;
};

/// A text label laid out in the node's rectangle. With richText on, colour tags colour runs.
class Text : public Graphic {
 public:
  float fontSize = 32;
  /// Best fit: the text shrinks from fontSize down to no less than minFontSize until it fits
  /// the rectangle on whole lines (wrapped where wrap is on, never broken inside a word of a
  /// script that has spaces). The renderer fits it once per text, size, language and
  /// rectangle, and keeps the size until one of them changes.
  bool bestFit = false;
  float minFontSize = 16;
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = true;
  /// Language code choosing font and shaping ("en", "ko", "th", "ar"…).
  std::string language = "en";
  bool richText = true;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  /// The text as shown: colour tags removed (when richText is on).
  std::string ShownText() const;
  /// The coloured spans of the text (one span without colour when richText is off).
  const std::vector<RichSpan>& Spans() const;

  /// The label's draw command placed by toScreen (alpha, order and clip at their defaults).
  TextCommand Command(const Affine2& toScreen) const;
  void Record(const UiDrawState& state, DrawList& list) const override;

 private:
  std::string text_;
  mutable std::vector<RichSpan> spans_;
  mutable bool spansValid_ = false;
  mutable bool spansRich_ = false;
};

}  // namespace engine
