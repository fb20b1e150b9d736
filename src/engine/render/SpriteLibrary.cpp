/*
 * Loads an atlas index and its page images into memory and answers sprite lookups by name. A load
 * clears the old contents, converts the pages to RGBA32 surfaces, then reads the sprites against
 * them, because page numbers and pixel flags can only be checked once the pages are there. A
 * failure part way clears everything again, so callers get a whole atlas or none. Clearing raises
 * the generation, which tells holders of page textures to rebuild them. Lookups return references
 * into the map, which last until the next load.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kIndexFile = "atlas.json";

/// Reads a fixed-length array of numbers; false when the field is missing or malformed.
template <size_t N>
bool ReadFloats(const json& entry, const char* field, float (&out)[N]) {
  auto it = entry.find(field);
  if (it == entry.end() || !it->is_array() || it->size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    if (!(*it)[i].is_number()) return false;
    // A bad element further on leaves the earlier ones written, so callers must drop the output
    // when this returns false.
    out[i] = (*it)[i].get<float>();
  }
  return true;
}

/// One index entry as a sprite; the name of the bad field when it is malformed.
std::string ReadSprite(const json& entry, int pageCount, Sprite& s) {
  if (!entry.is_object()) return "sprites[]";
  auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) return "name";
  s.name = name->get<std::string>();
  auto page = entry.find("page");
  // The upper bound matters: Load indexes pages_ with this number without checking it again.
  if (page == entry.end() || !page->is_number_integer() || *page < 0 || *page >= pageCount)
    return "page";
  s.page = page->get<int>();
  float rect[4], pivot[2];
  if (!ReadFloats(entry, "rect", rect)) return "rect";
  s.source = {rect[0], rect[1], rect[2], rect[3]};
  if (!ReadFloats(entry, "pivot", pivot)) return "pivot";
  s.pivot = {pivot[0], pivot[1]};
  auto ppu = entry.find("pixelsPerUnit");
  // Zero is refused because SpriteRenderer divides the picture's size by this value.
  if (ppu == entry.end() || !ppu->is_number() || *ppu <= 0) return "pixelsPerUnit";
  s.pixelsPerUnit = ppu->get<float>();
  if (!ReadFloats(entry, "border", s.border)) return "border";
  return {};
}

/// Notes what all pixels of the sprite's rectangle on its RGBA page have in common: all opaque,
/// all blank, or all one colour.
void ReadPixels(const SDL_Surface& page, Sprite& s) {
  // The rectangle is cut to the page so that the scan never reads outside its pixels.
  int x0 = std::max(0, static_cast<int>(s.source.x)),
      y0 = std::max(0, static_cast<int>(s.source.y));
  int x1 = std::min(page.w, static_cast<int>(s.source.x + s.source.width));
  int y1 = std::min(page.h, static_cast<int>(s.source.y + s.source.height));
  // With nothing to scan, the flags keep their defaults; otherwise an empty area would count as
  // opaque, blank and solid at once.
  if (x0 >= x1 || y0 >= y1) return;
  auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const Uint8*>(page.pixels) + y * page.pitch + x * 4;
    return std::array<Uint8, 4>{p[0], p[1], p[2], p[3]};  // RGBA32: red first, alpha last
  };
  // The comparison includes alpha and hidden colour: pixels (255,0,0,0) and (0,0,0,0) make a
  // picture blank but not solid.
  const std::array<Uint8, 4> first = pixel(x0, y0);
  bool opaque = true, blank = true, solid = true;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::array<Uint8, 4> p = pixel(x, y);
      opaque = opaque && p[3] == 255;
      blank = blank && p[3] == 0;
      solid = solid && p == first;
    }
  s.opaque = opaque;
  s.blank = blank;
  if (solid) s.solid = Color::FromBytes(first[0], first[1], first[2], first[3]);
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::SurfaceFree::operator()(SDL_Surface* s) const {
  SDL_FreeSurface(s);
}

void SpriteLibrary::Clear() {
  sprites_.clear();
  pages_.clear();
  warned_.clear();
  // Failed loads count too: from 0, a load that fails after opening its index ends at 2, one clear
  // at the start and one in fail.
  ++generation_;
}

bool SpriteLibrary::Load(const fs::path& folder) {
  Clear();
  fs::path indexPath = folder / kIndexFile;
  std::ifstream in(indexPath);
  if (!in) {
    log::Error("[SpriteLibrary.Load] {}: cannot be opened", indexPath.string());
    return false;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, tested below.
  json index = json::parse(in, nullptr, false);
  auto fail = [&](const std::string& what) {
    log::Error("[SpriteLibrary.Load] {}: {}", indexPath.string(), what);
    Clear();
    return false;
  };
  if (index.is_discarded() || !index.is_object()) return fail("is not a JSON object");
  // A missing field becomes a null value, which the array test then rejects.
  const json& pages = index.value("pages", json());
  const json& sprites = index.value("sprites", json());
  if (!pages.is_array()) return fail("field \"pages\" must be an array");
  if (!sprites.is_array()) return fail("field \"sprites\" must be an array");

  for (const json& page : pages) {
    if (!page.is_object() || !page.contains("file") || !page["file"].is_string())
      return fail("field \"pages[].file\" must be a file name");
    fs::path file = folder / page["file"].get<std::string>();
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // Freeing null does nothing, so one test of rgba covers both a failed load and a failed
    // conversion.
    SDL_FreeSurface(loaded);
    if (!rgba)
      return fail(fmt::format("page {} cannot be loaded: {}", file.string(), IMG_GetError()));
    pages_.emplace_back(rgba);
  }
  // Runs after all pages are in, so PageCount() is the final bound for page numbers.
  for (const json& entry : sprites) {
    Sprite s;
    std::string badField = ReadSprite(entry, PageCount(), s);
    if (!badField.empty())
      return fail(fmt::format("bad field \"{}\" in sprite {}", badField, entry.dump()));
    ReadPixels(*pages_[s.page], s);
    // Copied first because s is moved into the map, while the name is still needed as key and in
    // the error text.
    std::string name = s.name;
    if (!sprites_.emplace(name, std::move(s)).second)
      return fail(fmt::format("duplicate sprite name \"{}\"", name));
  }
  log::Info("[SpriteLibrary.Load] {} sprites on {} pages from {}", SpriteCount(), PageCount(),
            folder.string());
  return true;
}

bool SpriteLibrary::LoadFirst(const std::vector<fs::path>& folders) {
  std::string tried;
  for (const auto& folder : folders) {
    std::error_code ec;
    // The first folder with an index decides: if its load fails, later folders are not tried. The
    // error_code form makes an unreadable path count as absent instead of throwing.
    if (fs::exists(folder / kIndexFile, ec)) return Load(folder);
    tried += (tried.empty() ? "" : ", ") + folder.string();
  }
  log::Error("[SpriteLibrary.LoadFirst] no atlas index ({}) in: {}", kIndexFile, tried);
  return false;
}

const Sprite& SpriteLibrary::Find(std::string_view name) const {
  // Static, so callers may keep its address, as SpriteRenderer::SetSprite does, even across loads.
  static const Sprite kEmpty;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  if (!warned_.contains(name)) {
    warned_.emplace(name);
    log::Warning("[SpriteLibrary.Find] no sprite named \"{}\"", name);
  }
  return kEmpty;
}

bool SpriteLibrary::Contains(std::string_view name) const {
  return sprites_.find(name) != sprites_.end();
}

SDL_Surface* SpriteLibrary::Page(int page) const {
  return page >= 0 && page < PageCount() ? pages_[page].get() : nullptr;
}

std::vector<fs::path> SpriteLibrary::SearchFolders(const fs::path& gameDataDir) {
  std::vector<fs::path> folders;
  // SDL allocates this string and the caller frees it; when it is null, only the game data folder
  // is searched.
  if (char* base = SDL_GetBasePath()) {
    folders.push_back(fs::path(base) / "data" / "atlas");
    SDL_free(base);
  }
  folders.push_back(gameDataDir / "atlas");
  return folders;
}

}  // namespace engine
