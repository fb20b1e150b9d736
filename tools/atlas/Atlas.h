#pragma once
// Build-time art pipeline: every SVG under a folder becomes a sprite in PNG atlas pages,
// described by an index (atlas.json) that the game's SpriteLibrary loads.

#include <filesystem>
#include <stdexcept>

namespace atlas {

struct Options {
  std::filesystem::path input;   // folder searched recursively for *.svg and art.json
  std::filesystem::path output;  // receives atlas.json and atlas_<page>.png
  int pageSize = 2048;
  int padding = 2;  // pixels around each sprite, filled by extruding its edge
};

/// A problem with the art; the message names the file (and the field, for art.json).
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Rasterises, packs and writes everything; throws Error on bad art and leaves no index then.
void Build(const Options& options);

}  // namespace atlas
