// plinkwhirl-atlas: turns the SVG art into PNG atlas pages and their index at build time.

#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "Atlas.h"

int main(int argc, char** argv) {
  CLI::App app{"Rasterises every SVG under a folder into PNG atlas pages and an index."};
  atlas::Options options;
  app.add_option("--input", options.input, "folder of SVG art (searched recursively)")->required();
  app.add_option("--output", options.output, "folder receiving atlas.json and atlas_N.png")
      ->required();
  // Left out, this and the padding keep the defaults set in Options.
  app.add_option("--page-size", options.pageSize, "largest page side in pixels");
  app.add_option("--padding", options.padding, "pixels of extruded edge around each sprite");
  // On --help or bad arguments this macro returns from main itself with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);
  try {
    // The catch takes std::exception, not just atlas::Error, because filesystem calls throw their
    // own types.
    atlas::Build(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "plinkwhirl-atlas: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
