/*
 * Turns images and labels into draw commands. Record takes the frame's UiDrawState, combines the
 * graphic's own alpha with the state's, reads the node's layout rectangle, and adds quads or one
 * text command carrying the state's sort key and clip. Sprites and rich text spans are worked out
 * on demand inside const getters and cached in mutable members, so setting a new name or text only
 * marks the cache stale. A cached sprite also goes stale when the event system's lookup generation
 * changes.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Sprite border pixels per canvas unit, as the art is drawn for 100 pixels per unit.
constexpr float kReferencePixelsPerUnit = 100.f;

// Canvas units covered by one sprite pixel: 100 pixels per unit gives 1, 200 gives 100 / 200 =
// 0.5. A density of zero or less falls back to 1 instead of dividing by it.
float UnitsPerPixel(const Sprite& sprite) {
  return sprite.pixelsPerUnit > 0 ? kReferencePixelsPerUnit / sprite.pixelsPerUnit : 1.f;
}

}  // namespace

// --- Graphic ---

RectTransform& Graphic::Layout() const {
  // Relies on the node having a rect, which Awake provides.
  return *node().Rect();
}

void Graphic::Awake() {
  // Adds a rect only where there is none, so one set up earlier keeps its anchors and size.
  if (!node().Rect()) node().AddComponent<RectTransform>();
}

void Graphic::Stamp(const UiDrawState& state, SortKey& key, bool& hasClip, Rect& clip) {
  key = state.key;
  hasClip = state.hasClip;
  clip = state.clip;
}

// --- Image ---

void Image::SetSprite(std::string_view name) {
  spriteName_ = name;
  sprite_ = nullptr;
  // Generations start at 0, so -1 matches none of them and the next GetSprite looks the new name
  // up.
  resolvedGeneration_ = -1;
  reported_ = false;
}

// Looks a name up at most once per lookup generation. Before a lookup is set the generation is 0:
// the null result is cached without a warning, and setting a lookup raises the generation to 1,
// which makes the next call search again.
const Sprite* Image::GetSprite() const {
  // An unnamed image keeps its null sprite, and a node outside a scene does not reach for the
  // engine.
  if (spriteName_.empty() || !node().GetScene()) return sprite_;
  EventSystem& events = engine().Events();
  if (resolvedGeneration_ == events.SpriteLookupGeneration()) return sprite_;
  // Noted before the search, so a failed search counts as done too and is not repeated every
  // frame.
  resolvedGeneration_ = events.SpriteLookupGeneration();
  sprite_ = events.FindSprite(spriteName_);
  if (!sprite_ && events.SpriteLookupGeneration() > 0 && !reported_) {
    reported_ = true;
    log::Warning("UI image \"{}\": no sprite named \"{}\"", node().Path(), spriteName_);
  }
  return sprite_;
}

// Corners go top left, top right, bottom right, bottom left in local space, where y grows upwards.
// Each one passes through the matrix on its own, so a rotated node gives a rotated quad.
void Image::AddQuad(const UiDrawState& state, DrawList& list, const Sprite* sprite, Rect source,
                    Rect local) const {
  // Drops the empty pieces that a sliced image with a missing border or an image filled to 0
  // produces.
  if (local.width <= 0 || local.height <= 0) return;
  QuadCommand quad;
  quad.sprite = sprite;
  quad.source = source;
  Vec2 lo = local.Min(), hi = local.Max();
  quad.corners[0] = state.toScreen.Apply({lo.x, hi.y});
  quad.corners[1] = state.toScreen.Apply(hi);
  quad.corners[2] = state.toScreen.Apply({hi.x, lo.y});
  quad.corners[3] = state.toScreen.Apply(lo);
  quad.tint = color.WithAlpha(color.a * state.alpha);
  Stamp(state, quad.key, quad.hasClip, quad.clip);
  list.Add(quad);
}

// Shrinks the side that is too long and shares out the spare room by the pivot. A 200 x 100 sprite
// (aspect 2) in a 300 x 100 rect (aspect 3) gets width 200; with pivot x 0.5 the left edge moves
// by 50.
Rect Image::Fitted(const Sprite& sprite, Rect local) const {
  if (!preserveAspect || sprite.source.width <= 0 || sprite.source.height <= 0) return local;
  float spriteAspect = sprite.source.width / sprite.source.height;
  Vec2 pivot = Layout().Pivot();
  if (local.width / local.height > spriteAspect) {
    float width = local.height * spriteAspect;
    local.x += (local.width - width) * pivot.x;
    local.width = width;
  } else {
    float height = local.width / spriteAspect;
    local.y += (local.height - height) * pivot.y;
    local.height = height;
  }
  return local;
}

void Image::RecordSliced(const UiDrawState& state, DrawList& list, const Sprite& sprite,
                         Rect local) const {
  // Borders are left, bottom, right, top; they shrink together when the rect is too small.
  float u = UnitsPerPixel(sprite);
  float left = sprite.border[0] * u, bottom = sprite.border[1] * u;
  float right = sprite.border[2] * u, top = sprite.border[3] * u;
  // Borders of 30 and 30 in a rect 40 wide give k = 2/3: both become 20 and the middle column has
  // no width left.
  if (left + right > local.width) {
    float k = local.width / (left + right);
    left *= k, right *= k;
  }
  if (bottom + top > local.height) {
    float k = local.height / (bottom + top);
    bottom *= k, top *= k;
  }
  const Rect& s = sprite.source;
  float xs[4] = {local.x, local.x + left, local.x + local.width - right, local.x + local.width};
  float ys[4] = {local.y, local.y + bottom, local.y + local.height - top, local.y + local.height};
  // The source cuts keep the unshrunk border sizes, so a squeezed border still shows all of its
  // art.
  float sx[4] = {s.x, s.x + sprite.border[0], s.x + s.width - sprite.border[2], s.x + s.width};
  // The page's rows run downwards: its top row is the rect's top row.
  float sy[4] = {s.y + s.height, s.y + s.height - sprite.border[1], s.y + sprite.border[3], s.y};
  // Row 0 is the bottom row on screen. Its source strip runs from sy[1] to sy[0], the lowest rows
  // of the sprite, so the art stays upright.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      AddQuad(state, list, &sprite,
              {sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]},
              {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]});
}

void Image::Record(const UiDrawState& state, DrawList& list) const {
  if (color.a * state.alpha <= 0) return;
  const Sprite* sprite = GetSprite();
  // A named sprite that cannot be drawn shows nothing; only an unnamed image goes on to the flat
  // rectangle.
  if (!spriteName_.empty() && (!sprite || sprite->Empty())) return;
  Rect local = Layout().Rect();
  if (!sprite) {
    AddQuad(state, list, nullptr, {}, local);
    return;
  }
  // A sliced image whose sprite has no border falls through and is drawn like a simple one,
  // preserveAspect included.
  if (type == ImageType::Sliced && sprite->HasBorder()) {
    RecordSliced(state, list, *sprite, local);
    return;
  }
  // Fitted before filling, so the fill amount is a share of the visible sprite and not of the
  // whole rect.
  local = Fitted(*sprite, local);
  Rect source = sprite->source;
  if (type == ImageType::Filled) {
    float amount = Clamp01(fillAmount);
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
      // Rect and source lose the same fraction, so the art is cut and not squeezed. Width 200 at
      // amount 0.25 gives cut = 150: 50 units remain, moved right by 150 when filling from the
      // right.
      float cut = local.width * (1 - amount), sourceCut = source.width * (1 - amount);
      local.width -= cut, source.width -= sourceCut;
      if (fromFar) local.x += cut, source.x += sourceCut;
    } else {
      float cut = local.height * (1 - amount), sourceCut = source.height * (1 - amount);
      local.height -= cut, source.height -= sourceCut;
      if (fromFar)
        local.y += cut;
      else
        source.y += sourceCut;  // filling from the bottom shows the page's lower rows
    }
  }
  AddQuad(state, list, sprite, source, local);
}

// --- Text ---

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  spansValid_ = false;
}

const std::vector<RichSpan>& Text::Spans() const {
  // richText is a public field that can change without SetText, so the mode of the last parse is
  // compared as well.
  if (!spansValid_ || spansRich_ != richText) {
    if (richText)
      spans_ = ParseRichText(text_);
    else
      spans_.assign(1, RichSpan{text_, std::nullopt});
    spansValid_ = true;
    spansRich_ = richText;
  }
  return spans_;
}

std::string Text::ShownText() const {
  std::string shown;
  for (const RichSpan& span : Spans()) shown += span.text;
  return shown;
}

TextCommand Text::Command(const Affine2& toScreen) const {
  TextCommand command;
  for (const RichSpan& span : Spans()) {
    // A tag's colour replaces the label's, but the alphas multiply: 0.5 in the tag and 0.5 on the
    // label give 0.25.
    Color c = span.color ? span.color->WithAlpha(span.color->a * color.a) : color;
    command.runs.push_back({span.text, c});
  }
  command.fontSize = fontSize;
  // With best fit off the minimum is 0. Otherwise it is held between 1 and fontSize: a minFontSize
  // of 40 with fontSize 32 becomes 32.
  command.minFontSize = bestFit ? std::min(std::max(minFontSize, 1.f), fontSize) : 0;
  command.rect = Layout().Rect();
  command.toScreen = toScreen;
  command.align = alignment;
  command.wrap = wrap;
  command.language = language;
  return command;
}

void Text::Record(const UiDrawState& state, DrawList& list) const {
  if (color.a * state.alpha <= 0 || text_.empty()) return;
  TextCommand command = Command(state.toScreen);
  // The label's own alpha is already in the runs' colours, so only the canvas groups' share goes
  // here.
  command.alpha = state.alpha;
  Stamp(state, command.key, command.hasClip, command.clip);
  list.Add(std::move(command));
}

}  // namespace engine
