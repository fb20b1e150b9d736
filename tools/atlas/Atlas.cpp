/*
 * Turns a folder tree of SVG files into PNG pages and a JSON index. Build drops the old index,
 * then Collect resolves settings and rasterises, Pack chooses a page and position for each sprite,
 * and Write draws the pages and the index. One vector of SpriteArt passes through these stages in
 * that order, each relying on the fields the one before has filled in. Problems found in the art
 * leave through Fail as an exception, which ends the build before a new index is in place.
 */
#include "Atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <nlohmann/json.hpp>

namespace atlas {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kSettingsFile = "art.json";
constexpr const char* kIndexFile = "atlas.json";

/// How one sprite is rasterised and described. Borders are in SVG pixels: left, bottom, right, top.
struct Settings {
  float scale = 1;
  float pixelsPerUnit = 100;
  std::array<float, 2> pivot{0.5f, 0.5f};
  std::array<float, 4> border{0, 0, 0, 0};
};

/// One art.json: defaults for its folder and below, and entries for sprites of its own folder.
struct FolderSettings {
  // Kept as raw JSON so that a key left out stays distinct from one set to the built-in default;
  // only keys present override the parent folder.
  json defaults = json::object();
  // Keyed by the SVG's file name without extension. Resolve erases entries as it uses them.
  std::map<std::string, json> sprites;
};

// Four bytes per pixel, rows stored top to bottom with no gap between them. At does not check its
// range, so callers must stay inside width and height.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Page stays -1 until Pack places the sprite. From then on x and y give the top left of the art
// itself, inside its padding.
struct SpriteArt {
  std::string name;
  fs::path file;  // relative to the input folder
  Settings settings;
  Image image;
  int page = -1, x = 0, y = 0;
};

[[noreturn]] void Fail(const fs::path& file, const std::string& message) {
  throw Error(fmt::format("{}: {}", file.string(), message));
}

template <size_t N>
std::array<float, N> ReadFloats(const json& value, const fs::path& file, const std::string& field) {
  if (!value.is_array() || value.size() != N)
    Fail(file, fmt::format("field \"{}\" must be an array of {} numbers", field, N));
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    if (!value[i].is_number()) Fail(file, fmt::format("field \"{}\" must hold numbers", field));
    out[i] = value[i].get<float>();
  }
  return out;
}

// The test is made after conversion to float, so a number too small for one, such as 1e-60, counts
// as zero and is refused.
float ReadPositive(const json& value, const fs::path& file, const std::string& field) {
  if (!value.is_number() || value.get<float>() <= 0)
    Fail(file, fmt::format("field \"{}\" must be a positive number", field));
  return value.get<float>();
}

/// Applies the known keys of one settings object; anything else is an error naming the field.
void Apply(Settings& s, const json& object, const fs::path& file, bool allowBorder) {
  // Keys that are absent leave s untouched, which lets a deeper folder override one field and
  // inherit the rest. With allowBorder false, a border ends in the unknown field error.
  for (auto& [key, value] : object.items()) {
    if (key == "scale")
      s.scale = ReadPositive(value, file, key);
    else if (key == "pixelsPerUnit")
      s.pixelsPerUnit = ReadPositive(value, file, key);
    else if (key == "pivot")
      s.pivot = ReadFloats<2>(value, file, key);
    else if (key == "border" && allowBorder)
      s.border = ReadFloats<4>(value, file, key);
    else
      Fail(file, fmt::format("unknown field \"{}\"", key));
  }
}

FolderSettings LoadFolderSettings(const fs::path& path, const fs::path& shownAs) {
  std::ifstream in(path);
  // With exceptions turned off, malformed text gives a discarded value, so the error can name the
  // file through Fail.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Fail(shownAs, "is not a JSON object");
  FolderSettings out;
  for (auto& [key, value] : doc.items()) {
    if (key != "sprites") {
      out.defaults[key] = value;
      continue;
    }
    if (!value.is_object()) Fail(shownAs, "field \"sprites\" must be an object");
    for (auto& [name, entry] : value.items()) {
      if (!entry.is_object())
        Fail(shownAs, fmt::format("field \"sprites.{}\" must be an object", name));
      out.sprites[name] = entry;
    }
  }
  // Sprite entries have only been checked for being objects so far; their fields are checked when
  // Resolve applies them.
  Settings probe;
  Apply(probe, out.defaults, shownAs, false);  // validates the defaults once
  return out;
}

/// Folder defaults from the input root down to the SVG's folder, then the folder's entry.
Settings Resolve(const fs::path& relative, std::map<fs::path, FolderSettings>& folders,
                 const fs::path& root) {
  Settings s;
  fs::path dir;
  auto applyFolder = [&](const fs::path& d) {
    auto it = folders.find(d);
    if (it != folders.end()) Apply(s, it->second.defaults, root / d / kSettingsFile, false);
  };
  applyFolder(dir);
  // Outer folders go first so that inner ones win. For ui/buttons/play.svg the order is the root
  // (empty path), ui, then ui/buttons, matching the relative keys Collect stores.
  for (const auto& part : relative.parent_path()) applyFolder(dir /= part);
  auto it = folders.find(relative.parent_path());
  if (it != folders.end()) {
    auto entry = it->second.sprites.find(relative.stem().string());
    if (entry != it->second.sprites.end()) {
      Apply(s, entry->second, root / relative.parent_path() / kSettingsFile, true);
      it->second.sprites.erase(entry);  // consumed; leftovers name missing SVGs
    }
  }
  return s;
}

/// Cairo gives premultiplied native-endian ARGB; sprites are straight RGBA.
Image Unpremultiply(cairo_surface_t* surface, int width, int height) {
  Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Cairo may pad its rows, so each row is found by stride and not by width * 4.
    auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      uint8_t* out = image.At(x, y);
      for (int c = 0; c < 3; ++c) {
        uint32_t v = (p >> (16 - 8 * c)) & 0xff;
        // Divides the alpha back out, rounding to nearest: alpha 128 with a stored 64 gives (64 *
        // 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
        out[c] = a ? static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : 0;
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return image;
}

/// Gives fully transparent pixels the colour of their visible neighbours, so filtering at an
/// edge blends towards the sprite's own colour instead of black (no dark fringes).
void BleedColours(Image& image, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    // Neighbours are read from this copy, so a pixel filled in this pass cannot feed the next one
    // and each pass spreads colour by just one pixel.
    Image source = image;
    bool changed = false;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Only transparent pixels that are still black are filled, and their alpha stays 0, so the
        // visible picture does not change.
        if (source.At(x, y)[3] != 0 || image.At(x, y)[0] | image.At(x, y)[1] | image.At(x, y)[2])
          continue;
        int sum[3] = {0, 0, 0}, count = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
            const uint8_t* n = source.At(nx, ny);
            // Transparent black means "no colour yet" and would darken the average. Visible black
            // has alpha above 0 and does count.
            if (n[3] == 0 && !(n[0] | n[1] | n[2])) continue;
            for (int c = 0; c < 3; ++c) sum[c] += n[c];
            ++count;
          }
        if (!count) continue;
        for (int c = 0; c < 3; ++c) image.At(x, y)[c] = static_cast<uint8_t>(sum[c] / count);
        changed = true;
      }
    if (!changed) return;
  }
}

Image Rasterise(const fs::path& path, const fs::path& shownAs, float scale) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) {
    std::string message = error ? error->message : "cannot be read";
    if (error) g_error_free(error);
    Fail(shownAs, fmt::format("broken SVG: {}", message));
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    // Fail throws, and these C handles have no destructors, so each error path releases what it
    // holds first.
    g_object_unref(handle);
    Fail(shownAs, "the <svg> element needs a width and height in pixels");
  }
  // The small subtraction absorbs float error: 10 px at scale 0.1f is slightly above 1 and would
  // otherwise round up to 2. Real fractions still round up, so 16.5 becomes 17, and tiny art keeps
  // at least one pixel.
  int width = std::max(1, static_cast<int>(std::ceil(w * scale - 1e-3)));
  int height = std::max(1, static_cast<int>(std::ceil(h * scale - 1e-3)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // The scale reaches the drawing only through this viewport, into which librsvg fits the
  // document.
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  // Copied before the GError that owns the text is freed.
  std::string message = error ? error->message : "";
  if (error) g_error_free(error);
  if (!ok) {
    cairo_surface_destroy(surface);
    Fail(shownAs, fmt::format("cannot be drawn: {}", message));
  }
  // Cairo requires a flush before the surface's pixels are read directly.
  cairo_surface_flush(surface);
  Image image = Unpremultiply(surface, width, height);
  cairo_surface_destroy(surface);
  BleedColours(image, 4);
  return image;
}

std::vector<SpriteArt> Collect(const fs::path& root) {
  if (!fs::is_directory(root)) Fail(root, "is not a folder");
  std::vector<fs::path> svgs;
  std::map<fs::path, FolderSettings> folders;
  // This first walk only gathers paths and settings, because directory order is unspecified and a
  // parent's art.json may turn up after the SVGs it applies to.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), root);
    if (entry.path().extension() == ".svg")
      svgs.push_back(relative);
    else if (entry.path().filename() == kSettingsFile)
      folders[relative.parent_path()] = LoadFolderSettings(entry.path(), entry.path());
  }
  // Sorting makes the sprite order, and so the packing input and the index, independent of
  // directory order.
  std::sort(svgs.begin(), svgs.end());

  std::vector<SpriteArt> sprites;
  std::map<std::string, fs::path> seen;
  for (const auto& relative : svgs) {
    std::string name = relative.stem().string();
    // Names must be unique across the whole tree, not just within a folder: ui/play.svg and
    // menu/play.svg clash.
    auto [it, fresh] = seen.emplace(name, relative);
    if (!fresh)
      Fail(root / relative, fmt::format("duplicate sprite name \"{}\", also in {}", name,
                                        (root / it->second).string()));
    SpriteArt art{name, relative, Resolve(relative, folders, root), {}};
    art.image = Rasterise(root / relative, root / relative, art.settings.scale);
    sprites.push_back(std::move(art));
  }
  // Has to follow the loop above: only once every SVG has taken its entry does a remaining one
  // prove to be unmatched.
  for (const auto& [dir, folder] : folders)
    if (!folder.sprites.empty())
      Fail(root / dir / kSettingsFile,
           fmt::format("field \"sprites.{}\" names no SVG in this folder",
                       folder.sprites.begin()->first));
  return sprites;
}

/// Packs every sprite into pages; returns each page's used size.
std::vector<std::pair<int, int>> Pack(std::vector<SpriteArt>& sprites, const Options& options,
                                      const fs::path& root) {
  int pad = options.padding, size = options.pageSize;
  std::vector<stbrp_rect> rects;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Image& image = sprites[i].image;
    // The loop below ends only when every rectangle has been placed, so one that cannot fit an
    // empty page must be refused here. With a 2048 page and padding 2, the longest side allowed is
    // 2044.
    if (image.width + 2 * pad > size || image.height + 2 * pad > size)
      Fail(root / sprites[i].file, fmt::format("{}x{} px does not fit a {} px atlas page",
                                               image.width, image.height, size));
    // The id holds the sprite's index, since erasing packed rectangles shifts the positions of the
    // rest.
    rects.push_back({static_cast<int>(i), image.width + 2 * pad, image.height + 2 * pad, 0, 0, 0});
  }
  std::vector<std::pair<int, int>> pages;
  // One node per pixel of page width, the number stb_rect_pack asks for to be sure of not running
  // out.
  std::vector<stbrp_node> nodes(size);
  while (!rects.empty()) {
    stbrp_context context;
    // Each round starts an empty page and offers it whatever the earlier pages could not take.
    stbrp_init_target(&context, size, size, nodes.data(), size);
    stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
    int page = static_cast<int>(pages.size());
    std::pair<int, int> used{1, 1};
    for (const auto& r : rects) {
      if (!r.was_packed) continue;
      SpriteArt& s = sprites[r.id];
      s.page = page;
      s.x = r.x + pad;
      s.y = r.y + pad;
      // Tracks the right and bottom extent including padding, so a page is written only as large
      // as its contents need.
      used = {std::max(used.first, r.x + r.w), std::max(used.second, r.y + r.h)};
    }
    std::erase_if(rects, [](const stbrp_rect& r) { return r.was_packed; });
    pages.push_back(used);
  }
  return pages;
}

/// Copies a sprite into its page and repeats its edge pixels into the padding around it.
void Blit(Image& page, SpriteArt& s, int pad) {
  for (int y = -pad; y < s.image.height + pad; ++y)
    for (int x = -pad; x < s.image.width + pad; ++x) {
      // Clamping maps padding to the nearest edge pixel: in a sprite 10 wide with pad 2, x of -2
      // and -1 read column 0, and 10 and 11 read column 9. Pack reserved this margin, so the
      // writes stay within the page.
      int sx = std::clamp(x, 0, s.image.width - 1), sy = std::clamp(y, 0, s.image.height - 1);
      std::copy_n(s.image.At(sx, sy), 4, page.At(s.x + x, s.y + y));
    }
}

// Converts SVG measures to atlas pixels. At scale 2 a border of 12 becomes 24 and 100 pixels per
// unit become 200, so a sprite drawn larger keeps its size in units. The rect leaves out the
// padding.
json IndexEntry(const SpriteArt& s) {
  const Settings& st = s.settings;
  json border = json::array();
  for (float b : st.border) border.push_back(b * st.scale);
  return {{"name", s.name},
          {"file", s.file.generic_string()},
          {"page", s.page},
          {"rect", {s.x, s.y, s.image.width, s.image.height}},
          {"pivot", {st.pivot[0], st.pivot[1]}},
          {"pixelsPerUnit", st.pixelsPerUnit * st.scale},
          {"border", border}};
}

// Must keep the prefix and extension that Write looks for when it clears old pages.
std::string PageName(int page) {
  return fmt::format("atlas_{}.png", page);
}

void Write(std::vector<SpriteArt>& sprites, const std::vector<std::pair<int, int>>& pages,
           const Options& options) {
  fs::create_directories(options.output);
  // A new build may need fewer pages than the last, so old ones are removed by name pattern and
  // other files are left alone.
  for (const auto& entry : fs::directory_iterator(options.output)) {
    std::string file = entry.path().filename().string();
    if (file.starts_with("atlas_") && entry.path().extension() == ".png") fs::remove(entry.path());
  }
  json pageList = json::array();
  for (int p = 0; p < static_cast<int>(pages.size()); ++p) {
    Image page{pages[p].first, pages[p].second,
               std::vector<uint8_t>(static_cast<size_t>(pages[p].first) * pages[p].second * 4)};
    for (auto& s : sprites)
      if (s.page == p) Blit(page, s, options.padding);
    fs::path file = options.output / PageName(p);
    if (!stbi_write_png(file.c_str(), page.width, page.height, 4, page.rgba.data(), page.width * 4))
      Fail(file, "cannot be written");
    pageList.push_back({{"file", PageName(p)}, {"width", page.width}, {"height", page.height}});
  }
  // One sprite per line keeps the index readable and its diffs small.
  std::string text = fmt::format("{{\n \"pages\": {},\n \"sprites\": [\n", pageList.dump());
  // JSON allows no trailing comma, so the last sprite goes without one.
  for (size_t i = 0; i < sprites.size(); ++i)
    text +=
        fmt::format("  {}{}\n", IndexEntry(sprites[i]).dump(), i + 1 < sprites.size() ? "," : "");
  text += " ]\n}\n";
  // Written last and renamed into place: the build treats the index as the pipeline's output.
  fs::path temp = options.output / (std::string(kIndexFile) + ".tmp");
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream out(temp);
    out << text;
    if (!out) Fail(temp, "cannot be written");
  }
  fs::rename(temp, options.output / kIndexFile);
}

}  // namespace

void Build(const Options& options) {
  // Runs before the old index is removed, so bad options leave it in place.
  if (options.pageSize < 16 || options.padding < 0)
    Fail(options.output, "bad page size or padding");
  std::error_code ignored;
  fs::remove(options.output / kIndexFile, ignored);  // a failed build leaves no stale index
  std::vector<SpriteArt> sprites = Collect(options.input);
  auto pages = Pack(sprites, options, options.input);
  Write(sprites, pages, options);
}

}  // namespace atlas
