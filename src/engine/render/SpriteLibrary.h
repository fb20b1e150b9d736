#pragma once
// The sprites of the atlas pages the art pipeline wrote (atlas.json + atlas_N.png), by name.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

struct SDL_Surface;

namespace engine {

class SpriteLibrary {
 public:
  SpriteLibrary();
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  /// Loads the index and pages of one atlas folder, replacing what was loaded (earlier Sprite
  /// pointers become invalid). False, with a logged error naming the file, on any failure;
  /// the library is then empty.
  bool Load(const std::filesystem::path& folder);
  /// Loads the first folder that holds an atlas index; false (logged) when none does.
  bool LoadFirst(const std::vector<std::filesystem::path>& folders);

  /// The sprite with this name; a missing name gives the empty picture (page -1) and logs one
  /// warning per name.
  const Sprite& Find(std::string_view name) const;
  bool Contains(std::string_view name) const;
  int SpriteCount() const { return static_cast<int>(sprites_.size()); }

  /// Atlas pages as SDL surfaces (RGBA, straight alpha); null for a page out of range.
  int PageCount() const { return static_cast<int>(pages_.size()); }
  SDL_Surface* Page(int page) const;
  /// Counts loads, so a renderer knows when its page textures are stale.
  int Generation() const { return generation_; }

  /// Where the atlases are at run time: <executable dir>/data/atlas, then <gameDataDir>/atlas.
  static std::vector<std::filesystem::path> SearchFolders(const std::filesystem::path& gameDataDir);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
  };

  void Clear();

  std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> sprites_;
  std::vector<std::unique_ptr<SDL_Surface, SurfaceFree>> pages_;
  mutable std::set<std::string, std::less<>> warned_;
  int generation_ = 0;
};

}  // namespace engine
