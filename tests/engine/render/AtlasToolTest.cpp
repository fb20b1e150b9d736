/*
 * Runs the real atlas tool on fixture folders and checks what it leaves behind. A good folder must
 * give an index and a page image, which are read back and compared with each other; bad folders
 * must give an error and no index.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/render/ArtFixture.h"

using art_fixture::RunAtlasTool;
using nlohmann::json;

namespace {

// Gives a null value when no sprite has the name, so a missing sprite makes the comparisons on its
// fields fail.
json SpriteEntry(const json& index, const std::string& name) {
  for (const json& s : index["sprites"])
    if (s["name"] == name) return s;
  return {};
}

}  // namespace

TEST(AtlasTool, PacksEverySvgWithItsSettings) {
  auto run = RunAtlasTool("good");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(run.atlas / "atlas.json");
  json index = json::parse(in);
  ASSERT_EQ(index["pages"].size(), 1u);
  ASSERT_EQ(index["sprites"].size(), 4u);

  // Folder settings apply below their folder; scale multiplies pixels, ppu and borders.
  json blue = SpriteEntry(index, "Blue");
  EXPECT_EQ(blue["file"], "wide/Blue.svg");
  EXPECT_EQ(blue["rect"][2], 20);
  EXPECT_EQ(blue["rect"][3], 12);
  EXPECT_FLOAT_EQ(blue["pixelsPerUnit"].get<float>(), 1.f);
  json white = SpriteEntry(index, "White");
  EXPECT_EQ(white["pivot"], json({0.0, 1.0}));
  EXPECT_EQ(white["border"], json({1.0, 2.0, 3.0, 4.0}));
  EXPECT_FLOAT_EQ(SpriteEntry(index, "Red")["pixelsPerUnit"].get<float>(), 1.f);

  // Pixels land in the rectangle, and the padding repeats the edge (no bleeding in filters).
  int w = 0, h = 0, channels = 0;
  std::string page = (run.atlas / index["pages"][0]["file"].get<std::string>()).string();
  unsigned char* pixels = stbi_load(page.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  // Four bytes per pixel, because stbi_load was asked for four channels.
  auto at = [&](int x, int y) { return pixels + (y * w + x) * 4; };
  int x = blue["rect"][0], y = blue["rect"][1];
  // The middle of the 20 x 12 picture, then one pixel diagonally outside its top-left and
  // bottom-right corners, where the padding must be blue too.
  for (auto [px, py] :
       {std::pair{x + 10, y + 6}, std::pair{x - 1, y - 1}, std::pair{x + 20, y + 12}}) {
    unsigned char* p = at(px, py);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255) << px << "," << py;
  }
  stbi_image_free(pixels);
}

// The output must name the file at fault. These checks also catch a tool that never started: its
// exit code of -1 would pass as a failure, but its output is empty.
TEST(AtlasTool, BadArtFailsNamingTheFiles) {
  struct Case {
    const char* fixture;
    std::vector<std::string> mentions;
  };
  for (const Case& c :
       {Case{"duplicate", {"a/Same.svg", "b/Same.svg", "duplicate sprite name"}},
        Case{"broken", {"Bad.svg", "broken SVG"}}, Case{"badfield", {"art.json", "pivvot"}}}) {
    auto run = RunAtlasTool(c.fixture);
    EXPECT_NE(run.exitCode, 0) << c.fixture;
    for (const auto& text : c.mentions)
      EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(run.atlas / "atlas.json")) << c.fixture;
  }
}
