#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Window.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/WorldRender.h"
#include "engine/ui/UiRender.h"

namespace engine {

struct SdlRenderer::Vertex {
  float x, y;
  SDL_Color color;
  float u, v;
};

namespace {

Uint8 Byte(float channel) {
  return static_cast<Uint8>(std::lround(Clamp01(channel) * 255.f));
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

/// The quad as a turned, possibly mirrored rectangle; false when it is skewed.
struct TurnedRect {
  SDL_FRect unturned;  // the rectangle before turning about its centre
  double degrees;      // clockwise on screen
  bool mirrored;
};
bool AsTurnedRect(const QuadCommand& quad, TurnedRect& out) {
  const Vec2* c = quad.corners;
  Vec2 top = c[1] - c[0], side = c[3] - c[0];
  float w = top.Length(), h = side.Length();
  if (w < 1e-3f || h < 1e-3f) return false;
  if (std::abs(Vec2::Dot(top, side)) > 1e-3f * w * h || (c[2] - c[1] - side).Length() > 0.01f)
    return false;
  out.mirrored = Cross(top, side) < 0;
  Vec2 direction = out.mirrored ? -top : top;
  out.degrees = std::atan2(direction.y, direction.x) * kRad2Deg;
  Vec2 centre = (c[0] + c[2]) / 2;
  out.unturned = {centre.x - w / 2, centre.y - h / 2, w, h};
  return true;
}

SDL_Rect PixelRect(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.width)),
      y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The renderer string of the OpenGL context current on this thread; empty without one.
std::string CurrentGlRenderer() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether the machine has a device a hardware OpenGL could draw with (a DRM node, NVIDIA's or
// WSL's). Without one, asking for OpenGL only loads a software rasteriser and its threads.
bool HasGraphicsDevice() {
#ifdef __linux__
  std::error_code ec;
  for (const char* device : {"/dev/nvidiactl", "/dev/dxg"})
    if (std::filesystem::exists(device, ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().starts_with("card") ||
        entry.path().filename().string().starts_with("renderD"))
      return true;
  return false;
#else
  return true;  // the OpenGL's own name decides
#endif
}

// SDL's software renderer, whatever renderer SDL_RENDER_DRIVER asks for.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  int index = -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers() && index < 0; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software")
      index = i;
  }
  return SDL_CreateRenderer(window, index, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool IsSoftwareOpenGl(std::string_view rendererName) {
  std::string name(rendererName);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "software"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

SdlRenderer::SdlRenderer(Engine& engine, SdlRendererOptions options)
    : options_(std::move(options)) {
  if (options_.headless)
    EnsureHeadlessTarget(engine);
  else
    OpenWindow(engine);
}

SdlRenderer::~SdlRenderer() {
  DestroyRenderer();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::OpenWindow(Engine& engine) {
  // The software renderer shows frames through the window's own surface, not through an
  // OpenGL texture (which would bring a software OpenGL and its threads back).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  RendererKind kind = options_.kind;
  if (kind == RendererKind::Auto && !HasGraphicsDevice()) {
    log::Info("[SdlRenderer] no graphics device: drawing with the software renderer");
    kind = RendererKind::Software;
  }
  if (kind != RendererKind::Software && OpenWindowAs(engine, kind)) return;
  if (!OpenWindowAs(engine, RendererKind::Software))
    log::Error("[SdlRenderer] no window: {}", SDL_GetError());
}

bool SdlRenderer::OpenWindowAs(Engine& engine, RendererKind kind) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.windowWidth, options_.windowHeight, SDL_WINDOW_RESIZABLE);
  if (window_ && kind == RendererKind::Software) {
    renderer_ = CreateSoftwareRenderer(window_);
  } else if (window_) {
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_)
      log::Warning("[SdlRenderer] no accelerated renderer ({}): drawing with the software one",
                   SDL_GetError());
  }
  std::string gl = renderer_ && kind == RendererKind::Auto ? CurrentGlRenderer() : "";
  if (IsSoftwareOpenGl(gl)) {
    log::Info(
        "[SdlRenderer] OpenGL draws on the processor here ({}): drawing with the software "
        "renderer",
        gl);
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Closing the display also ends the threads a software OpenGL started.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoStarted_ = true;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  ResizeScreen(engine.GetScreen(), w, h);
  StartDrawing();
  return true;
}

void SdlRenderer::EnsureHeadlessTarget(Engine& engine) {
  const Screen& screen = engine.GetScreen();
  if (target_ && target_->w == screen.width && target_->h == screen.height) return;
  DestroyRenderer();
  if (screen.width <= 0 || screen.height <= 0) {
    log::Error("[SdlRenderer] headless screen {}x{} is empty", screen.width, screen.height);
    return;
  }
  target_ =
      SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_RGBA32);
  // Always the software renderer: stable pixels for screenshots and image tests.
  renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
  if (!renderer_) {
    log::Error("[SdlRenderer] headless target cannot be created: {}", SDL_GetError());
    return;
  }
  StartDrawing();
}

void SdlRenderer::StartDrawing() {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  text_ = options_.fontFolder.empty() ? std::make_unique<TextRenderer>()
                                      : std::make_unique<TextRenderer>(options_.fontFolder);
}

void SdlRenderer::DestroyRenderer() {
  text_.reset();  // its textures belong to the renderer
  for (SDL_Texture* t : pages_)
    if (t) SDL_DestroyTexture(t);
  pages_.clear();
  pagesGeneration_ = -1;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (target_) SDL_FreeSurface(target_);
  target_ = nullptr;
}

SDL_Texture* SdlRenderer::SoftwareTexture(const SDL_Surface& page) {
  // In the order of channels drawn into (a window's 32-bit surface, or the headless target),
  // the software renderer blends a page on its fast path instead of converting every pixel of
  // every draw. Converted straight into the texture: no second copy of the page on the way.
  Uint32 format = target_ ? target_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, page.w, page.h);
  void* pixels = nullptr;
  int pitch = 0;
  if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    SDL_ConvertPixels(page.w, page.h, page.format->format, page.pixels, page.pitch, format, pixels,
                      pitch);
    SDL_UnlockTexture(texture);
    return texture;
  }
  if (texture) SDL_DestroyTexture(texture);
  return nullptr;
}

void SdlRenderer::SyncPageTextures(Engine& engine) {
  const SpriteLibrary& library = engine.Sprites();
  if (pagesGeneration_ == library.Generation()) return;
  for (SDL_Texture* t : pages_)
    if (t) SDL_DestroyTexture(t);
  pages_.assign(library.PageCount(), nullptr);
  for (int i = 0; i < library.PageCount(); ++i) {
    SDL_Texture* texture = software_ ? SoftwareTexture(*library.Page(i))
                                     : SDL_CreateTextureFromSurface(renderer_, library.Page(i));
    if (!texture) {
      log::Error("[SdlRenderer] atlas page {} cannot become a texture: {}", i, SDL_GetError());
      continue;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Nearest-neighbour scaling looks jagged on scaled sprites.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    pages_[i] = texture;
  }
  pagesGeneration_ = library.Generation();
}

void SdlRenderer::Present(Engine& engine) {
  if (presentOnStep_) ShowIfChanged(engine);
}

bool SdlRenderer::Frame::DrawsLike(const Frame& other) const {
  if (!(background == other.background) || !(screenSize == other.screenSize) ||
      atlasGeneration != other.atlasGeneration || order.size() != other.order.size())
    return false;
  for (size_t i = 0; i < order.size(); ++i) {
    const DrawItem &a = order[i], &b = other.order[i];
    bool same = a.quad ? b.quad && *a.quad == *b.quad : b.text && *a.text == *b.text;
    if (!same) return false;
  }
  return true;
}

void SdlRenderer::Record(Engine& engine, Frame& frame) {
  Camera* camera = engine.MainCamera();
  frame.background = camera ? camera->backgroundColor : Color::Black();
  const Screen& screen = engine.GetScreen();
  frame.screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
  frame.atlasGeneration = engine.Sprites().Generation();
  frame.world.Clear();
  worldRecorder_.Record(engine, frame.world);
  frame.ui.Clear();
  RecordUi(engine, frame.ui);
  frame.order.clear();
  // Screen-space UI always covers the world, whatever the sorting keys.
  SortDrawList(frame.world, frame.order);
  SortDrawList(frame.ui, frame.order);
  CullHidden(frame.order, frame.screenSize);
}

void SdlRenderer::Draw(Engine& engine) {
  if (options_.headless) EnsureHeadlessTarget(engine);
  if (!renderer_) return;
  SyncPageTextures(engine);
  Record(engine, next_);
  Rasterise(next_);
}

bool SdlRenderer::ShowIfChanged(Engine& engine) {
  if (!renderer_ || !window_) return false;
  Record(engine, next_);
  if (shownValid_ && next_.DrawsLike(shown_)) return false;
  SyncPageTextures(engine);
  Rasterise(next_);
  SDL_RenderPresent(renderer_);
  ++framesShown_;
  std::swap(next_, shown_);
  shownValid_ = true;
  return true;
}

void SdlRenderer::Rasterise(const Frame& frame) {
  lastCost_ = {};
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A full-screen opaque first layer overwrites every pixel the clear would.
  if (frame.order.empty() || !CoversScreen(frame.order.front(), frame.screenSize)) {
    const Color& c = frame.background;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_RenderClear(renderer_);
    ++lastCost_.drawCalls;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Rect screen{0, 0, frame.screenSize.x, frame.screenSize.y};
  for (const DrawItem& item : frame.order) {
    if (const QuadCommand* quad = item.quad) {
      Rect shown = Intersect(BoundsOf(quad->corners),
                             quad->hasClip ? Intersect(screen, quad->clip) : screen);
      lastCost_.screensCovered += shown.width * shown.height / (screen.width * screen.height);
      AddQuad(*quad);
      continue;
    }
    Flush();
    SetClip(item.text->hasClip, item.text->clip);
    if (text_) text_->Draw(renderer_, *item.text);
    ++lastCost_.drawCalls;
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::AddQuad(const QuadCommand& command) {
  QuadCommand quad = command;
  // A picture of one colour is a flat quad in it: filled, not sampled pixel by pixel.
  if (quad.sprite && quad.sprite->solid) {
    quad.tint = quad.tint * *quad.sprite->solid;
    quad.sprite = nullptr;
  }
  SDL_Texture* texture = nullptr;
  float pageW = 1, pageH = 1;
  if (quad.sprite) {
    if (quad.sprite->page < 0 || quad.sprite->page >= static_cast<int>(pages_.size())) return;
    texture = pages_[quad.sprite->page];
    if (!texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    pageW = static_cast<float>(w);
    pageH = static_cast<float>(h);
  }
  // The software renderer samples turned triangles by nearest neighbour, which looks jagged;
  // its turned copies are smooth, and its geometry path is smooth only for upright quads.
  TurnedRect turned;
  if (software_ && texture && AsTurnedRect(quad, turned) &&
      (turned.mirrored || std::abs(turned.degrees) > 0.01)) {
    Flush();
    SetClip(quad.hasClip, quad.clip);
    SDL_Rect source = PixelRect(quad.source);
    SDL_SetTextureColorMod(texture, Byte(quad.tint.r), Byte(quad.tint.g), Byte(quad.tint.b));
    SDL_SetTextureAlphaMod(texture, Byte(quad.tint.a));
    SDL_RenderCopyExF(renderer_, texture, &source, &turned.unturned, turned.degrees, nullptr,
                      turned.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++lastCost_.drawCalls;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return;
  }
  if (texture != batchTexture_ || quad.hasClip != batchClip_ ||
      (quad.hasClip && !(quad.clip == batchClipRect_))) {
    Flush();
    batchTexture_ = texture;
    batchClip_ = quad.hasClip;
    batchClipRect_ = quad.clip;
  }
  SDL_Color color{Byte(quad.tint.r), Byte(quad.tint.g), Byte(quad.tint.b), Byte(quad.tint.a)};
  float u0 = quad.source.x / pageW, v0 = quad.source.y / pageH;
  float u1 = (quad.source.x + quad.source.width) / pageW,
        v1 = (quad.source.y + quad.source.height) / pageH;
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  // The software renderer blits an upright quad to a rounded rectangle of its own, so pieces
  // meeting at a fractional edge (the nine parts of a sliced image) could leave a hairline gap;
  // snapping their shared corners to whole pixels closes it.
  bool snap = software_ && AsTurnedRect(quad, turned) && !turned.mirrored &&
              std::abs(turned.degrees) <= 0.01;
  int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) {
    Vec2 c =
        snap ? Vec2{std::round(quad.corners[i].x), std::round(quad.corners[i].y)} : quad.corners[i];
    vertices_.push_back({c.x, c.y, color, uv[i][0], uv[i][1]});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::SetClip(bool hasClip, const Rect& clip) {
  if (!hasClip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = PixelRect(clip);
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::Flush() {
  if (indices_.empty()) return;
  SetClip(batchClip_, batchClipRect_);
  const Vertex* v = vertices_.data();
  SDL_RenderGeometryRaw(renderer_, batchTexture_, &v->x, sizeof(Vertex), &v->color, sizeof(Vertex),
                        batchTexture_ ? &v->u : nullptr, sizeof(Vertex),
                        static_cast<int>(vertices_.size()), indices_.data(),
                        static_cast<int>(indices_.size()), sizeof(int));
  ++lastCost_.drawCalls;
  vertices_.clear();
  indices_.clear();
}

bool SdlRenderer::SaveScreenshot(Engine& engine, const std::string& path) {
  Draw(engine);
  if (!renderer_) {
    log::Error("[SdlRenderer.SaveScreenshot] {}: no renderer", path);
    return false;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = shot &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) == 0 &&
            IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok)
    log::Error("[SdlRenderer.SaveScreenshot] {}: cannot be written: {}", path, SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine
