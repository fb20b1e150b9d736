#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <list>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/render/FontLayout.h"
#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

// Bigger text is never wanted and would make huge surfaces.
constexpr int kMaxPixelSize = 512;
// About 64 MB of label textures; each entry also counts a little for itself.
constexpr size_t kTextureBudget = 16u << 20;
constexpr size_t kTextureEntryCost = 1024;
constexpr size_t kLayoutEntries = 512;

/// Least recently used entries go first once the summed cost passes the budget.
template <class V>
class LruCache {
 public:
  explicit LruCache(size_t budget) : budget_(budget) {}

  V* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->value;
  }
  /// Adds an entry (kept even when alone over budget); returns the values that fell out.
  std::vector<V> Add(const std::string& key, V value, size_t cost) {
    entries_.push_front({key, std::move(value), cost});
    index_[key] = entries_.begin();
    used_ += cost;
    std::vector<V> evicted;
    while (used_ > budget_ && entries_.size() > 1) evicted.push_back(PopBack());
    return evicted;
  }
  std::vector<V> Clear() {
    std::vector<V> all;
    while (!entries_.empty()) all.push_back(PopBack());
    return all;
  }

 private:
  struct Entry {
    std::string key;
    V value;
    size_t cost;
  };
  V PopBack() {
    Entry& last = entries_.back();
    used_ -= last.cost;
    index_.erase(last.key);
    V value = std::move(last.value);
    entries_.pop_back();
    return value;
  }

  size_t budget_;
  size_t used_ = 0;
  std::list<Entry> entries_;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

/// How a label maps to screen pixels.
struct Placement {
  float sx = 0, sy = 0;  // screen pixels per local unit along the label's x and y
  int pixelSize = 0;     // 0: too small to draw; the largest size under best fit
  int wrapWidth = 0;     // pixels; 0: no wrapping
  bool yUp = false;      // local y grows upwards (the transform mirrors y)
  float angle = 0;       // degrees, clockwise on screen
  FitBox box;            // the rect in the pixels the text is laid out in
  bool bestFit = false;  // the text shrinks down to box.minPixelSize to fit the box

  static Placement Of(const TextCommand& command) {
    const Affine2& m = command.toScreen;
    Placement p;
    p.sx = std::hypot(m.a, m.b);
    p.sy = std::hypot(m.c, m.d);
    p.yUp = m.a * m.d - m.b * m.c < 0;
    p.angle = std::atan2(m.b, m.a) * kRad2Deg;
    float size = command.fontSize * p.sy;
    if (size >= 1.f && p.sx > 1e-4f)
      p.pixelSize = std::min(static_cast<int>(std::lround(size)), kMaxPixelSize);
    // Lines are laid out in pixels of the y scale and stretched to the x scale when drawn.
    auto pixels = [&](float units) {
      return std::max(1, static_cast<int>(std::lround(units * p.sy)));
    };
    if (command.wrap && command.rect.width > 0) p.wrapWidth = pixels(command.rect.width);
    p.box = {pixels(command.rect.width), pixels(command.rect.height), command.wrap, command.align,
             1};
    p.bestFit = command.minFontSize > 0 && p.pixelSize > 0;
    if (p.bestFit)
      p.box.minPixelSize =
          std::clamp(static_cast<int>(std::lround(command.minFontSize * p.sy)), 1, p.pixelSize);
    return p;
  }
};

int HorizontalAlign(TextAlign align) {
  return static_cast<int>(align) % 3;
}  // left, centre, right
int VerticalAlign(TextAlign align) {
  return static_cast<int>(align) / 3;
}  // top, middle, bottom

uint8_t Byte(float channel) {
  return static_cast<uint8_t>(std::lround(Clamp01(channel) * 255));
}

/// Everything a label's lines depend on; labels that differ only in colour share them.
std::string LayoutKey(const TextCommand& command, const Placement& p) {
  std::string key = fmt::format("{}|{}|{}", command.language, p.pixelSize, p.wrapWidth);
  if (p.bestFit)
    key += fmt::format("|fit {}x{} {} from {}", p.box.width, p.box.height,
                       VerticalAlign(p.box.align), p.box.minPixelSize);
  for (const TextRun& run : command.runs) key += fmt::format("|{}:{}", run.text.size(), run.text);
  return key;
}

/// Everything the pixels of a label depend on.
std::string TextureKey(const TextCommand& command, const std::string& layoutKey) {
  std::string key = fmt::format("{}|{}", layoutKey, HorizontalAlign(command.align));
  for (const TextRun& run : command.runs)
    key += fmt::format("|{:02x}{:02x}{:02x}{:02x}", Byte(run.color.r), Byte(run.color.g),
                       Byte(run.color.b), Byte(run.color.a));
  return key;
}

/// Lays src's coverage over dst in a colour ("over" in straight alpha), clipped to dst.
void Composite(SDL_Surface* dst, SDL_Surface* src, int x0, int y0, Color color) {
  const uint32_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  for (int y = std::max(0, -y0); y < src->h && y0 + y < dst->h; ++y) {
    auto* from =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
    auto* to =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + (y0 + y) * dst->pitch);
    for (int x = std::max(0, -x0); x < src->w && x0 + x < dst->w; ++x) {
      uint32_t sa = ((from[x] >> 24) * a + 127) / 255;
      if (sa == 0) continue;
      uint32_t old = to[x0 + x];
      uint32_t keep = (old >> 24) * (255 - sa);  // weight of what is under, ×255
      uint32_t total = sa * 255 + keep;          // new alpha ×255
      auto mix = [&](uint32_t top, int shift) {
        return (top * sa * 255 + ((old >> shift) & 255) * keep + total / 2) / total << shift;
      };
      to[x0 + x] = (total + 127) / 255 << 24 | mix(r, 16) | mix(g, 8) | mix(b, 0);
    }
  }
}

}  // namespace

struct TextRenderer::Impl {
  explicit Impl(std::filesystem::path folder) : fonts(std::move(folder)) {}

  /// The label's lines, laid out (and under best fit, fitted) once per layout key.
  const TextLayout& Layout(const TextCommand& command, const Placement& p) {
    std::string key = LayoutKey(command, p);
    if (TextLayout* layout = layouts.Find(key)) return *layout;
    TextLayout made =
        p.bestFit ? FitText(fonts, command.runs, command.language, p.pixelSize, p.box)
                  : LayOutText(fonts, command.runs, command.language, p.pixelSize, p.wrapWidth);
    layouts.Add(key, std::move(made), 1);
    return *layouts.Find(key);
  }

  SDL_Surface* Rasterize(const TextCommand& command, const Placement& p) {
    const TextLayout& layout = Layout(command, p);
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
      log::Error("Text: cannot make a {}x{} surface: {}", layout.width, layout.height,
                 SDL_GetError());
      return nullptr;
    }
    int align = HorizontalAlign(command.align);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const TextLine& line = layout.lines[i];
      int left = (layout.width - line.width) * align / 2;
      int top = static_cast<int>(i) * layout.lineHeight;
      for (const TextPiece& piece : line.pieces)
        DrawPiece(surface, piece, command, layout, left, top);
    }
    return surface;
  }

  void DrawPiece(SDL_Surface* surface, const TextPiece& piece, const TextCommand& command,
                 const TextLayout& layout, int left, int top) {
    TTF_Font* font = fonts.Open(piece.face, layout.pixelSize);
    if (!font || piece.text.find_first_not_of(' ') == std::string::npos) return;
    PrepareFont(font, piece);
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return;  // nothing visible in it
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return;
    Composite(surface, argb, left + piece.x, top + layout.ascent - TTF_FontAscent(font),
              command.runs[piece.run].color);
    SDL_FreeSurface(argb);
  }

  const CachedTexture* Texture(SDL_Renderer* renderer, const TextCommand& command,
                               const Placement& p) {
    if (renderer != owner) {
      textures.Clear();  // they belong to the other renderer, which frees them itself
      owner = renderer;
    }
    std::string key = TextureKey(command, LayoutKey(command, p));
    if (CachedTexture* cached = textures.Find(key)) return cached;
    SDL_Surface* surface = Rasterize(command, p);
    if (!surface) return nullptr;
    CachedTexture made{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!made.texture) {
      log::Error("Text: cannot make a texture: {}", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    size_t cost = static_cast<size_t>(made.width) * made.height + kTextureEntryCost;
    for (CachedTexture& old : textures.Add(key, made, cost)) SDL_DestroyTexture(old.texture);
    return textures.Find(key);
  }

  FontLibrary fonts;
  LruCache<TextLayout> layouts{kLayoutEntries};
  LruCache<CachedTexture> textures{kTextureBudget};
  SDL_Renderer* owner = nullptr;  // the renderer the cached textures belong to
};

TextRenderer::TextRenderer() : TextRenderer(std::filesystem::path{}) {}
TextRenderer::TextRenderer(std::filesystem::path fontFolder)
    : impl_(std::make_unique<Impl>(std::move(fontFolder))) {}
TextRenderer::~TextRenderer() = default;

FontLibrary& TextRenderer::Fonts() {
  return impl_->fonts;
}

void TextRenderer::ReleaseTextures() {
  for (CachedTexture& old : impl_->textures.Clear()) SDL_DestroyTexture(old.texture);
}

TextMetrics TextRenderer::Metrics(const TextCommand& command) {
  Placement p = Placement::Of(command);
  if (p.pixelSize == 0) {
    // Hidden by its scale: measure as drawn at one pixel per unit.
    TextCommand unscaled = command;
    unscaled.toScreen = {};
    p = Placement::Of(unscaled);
    if (p.pixelSize == 0) return {};
  }
  const TextLayout& layout = impl_->Layout(command, p);
  TextMetrics metrics;
  metrics.size = Vec2(static_cast<float>(layout.width), static_cast<float>(layout.height)) / p.sy;
  metrics.fontSize = static_cast<float>(layout.pixelSize) / p.sy;
  for (const TextLine& line : layout.lines) {
    std::string& text = metrics.lines.emplace_back();
    for (const TextPiece& piece : line.pieces) text += piece.text;
  }
  metrics.wordBroken = layout.wordBroken;
  metrics.fits = Fits(layout, p.box);
  return metrics;
}

Vec2 TextRenderer::Measure(const TextCommand& command) {
  return Metrics(command).size;
}

void TextRenderer::Draw(SDL_Renderer* renderer, const TextCommand& command) {
  Placement p = Placement::Of(command);
  if (!renderer || command.alpha <= 0 || p.pixelSize == 0) return;
  const CachedTexture* cached = impl_->Texture(renderer, command, p);
  if (!cached) return;

  // The texture's top-left corner in local units, then on screen.
  const Rect& rect = command.rect;
  Vec2 size = Vec2(static_cast<float>(cached->width), static_cast<float>(cached->height)) / p.sy;
  float x = rect.x + (rect.width - size.x) * HorizontalAlign(command.align) / 2.f;
  float down = (rect.height - size.y) * VerticalAlign(command.align) / 2.f;
  float y = p.yUp ? rect.y + rect.height - down : rect.y + down;
  Vec2 at = command.toScreen.Apply({x, y});
  bool upright = std::abs(p.angle) < 0.01f;
  if (upright) at = {std::round(at.x), std::round(at.y)};  // whole pixels keep glyphs sharp
  SDL_FRect target{at.x, at.y, cached->width * p.sx / p.sy, static_cast<float>(cached->height)};

  SDL_Rect previous{};
  bool hadClip = SDL_RenderIsClipEnabled(renderer);
  if (hadClip) SDL_RenderGetClipRect(renderer, &previous);
  if (command.hasClip) {
    const Rect& c = command.clip;
    int left = static_cast<int>(std::floor(c.x)), topEdge = static_cast<int>(std::floor(c.y));
    SDL_Rect clip{left, topEdge, static_cast<int>(std::ceil(c.x + c.width)) - left,
                  static_cast<int>(std::ceil(c.y + c.height)) - topEdge};
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(renderer, &clip);
  }
  SDL_SetTextureAlphaMod(cached->texture, Byte(command.alpha));
  SDL_FPoint origin{0, 0};
  SDL_RenderCopyExF(renderer, cached->texture, nullptr, &target, upright ? 0.0 : p.angle, &origin,
                    SDL_FLIP_NONE);
  if (command.hasClip) SDL_RenderSetClipRect(renderer, hadClip ? &previous : nullptr);
}

}  // namespace engine
