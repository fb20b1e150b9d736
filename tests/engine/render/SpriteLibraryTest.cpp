#include <fstream>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/ArtFixture.h"
#include "engine/render/SpriteLibrary.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(SpriteLibrary, FindsSpritesByNameWithoutARenderer) {
  auto run = art_fixture::RunAtlasTool("good");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  engine::SpriteLibrary library;
  // The first folder holding an index wins; folders without one are passed over.
  ASSERT_TRUE(library.LoadFirst({run.atlas / "missing", run.atlas}));
  EXPECT_EQ(library.SpriteCount(), 4);
  const engine::Sprite& blue = library.Find("Blue");
  EXPECT_EQ(blue.name, "Blue");
  EXPECT_EQ(blue.Size(), (engine::Vec2{20, 12}));
  EXPECT_FLOAT_EQ(blue.pixelsPerUnit, 1.f);
  ASSERT_NE(library.Page(blue.page), nullptr);
  EXPECT_TRUE(library.Find("White").HasBorder());
}

TEST(SpriteLibrary, MissingNameGivesTheEmptyPictureAndOneWarning) {
  auto run = art_fixture::RunAtlasTool("good");
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(run.atlas));
  testing::internal::CaptureStderr();
  const engine::Sprite& first = library.Find("Bubble_Missing");
  const engine::Sprite& again = library.Find("Bubble_Missing");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(Count(log, "Bubble_Missing"), 1) << log;
}

TEST(SpriteLibrary, BrokenIndexIsAnErrorNamingTheFile) {
  auto dir = art_fixture::TestFolder();
  std::ofstream(dir / "atlas.json") << R"({"pages": [], "sprites": [{"name": "A", "page": 3}]})";
  engine::SpriteLibrary library;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(library.Load(dir));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("atlas.json"), std::string::npos) << log;
  EXPECT_NE(log.find("\"page\""), std::string::npos) << log;
  EXPECT_EQ(library.SpriteCount(), 0);
}

// Each sprite knows from its page whether all its pixels are opaque, or all transparent, so
// drawing can skip what is hidden under it, and it when it shows nothing.
TEST(SpriteLibrary, NotesWhetherAPictureIsOpaqueOrBlank) {
  auto dir = art_fixture::TestFolder();
  // A page of three 2 x 2 pictures: opaque, one pixel half see-through, all clear.
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 6, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(page, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) {
      Uint8 alpha = x < 2 ? 255 : x < 4 ? (x == 3 && y == 1 ? 128 : 255) : 0;
      Uint8* p = static_cast<Uint8*>(page->pixels) + y * page->pitch + x * 4;
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = alpha;
    }
  ASSERT_EQ(IMG_SavePNG(page, (dir / "atlas_0.png").c_str()), 0);
  SDL_FreeSurface(page);
  std::ofstream(dir / "atlas.json")
      << R"({"pages": [{"file": "atlas_0.png"}], "sprites": [)"
      << R"({"name": "Opaque", "page": 0, "rect": [0, 0, 2, 2],)"
      << R"( "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0]},)"
      << R"({"name": "Mixed", "page": 0, "rect": [2, 0, 2, 2],)"
      << R"( "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0]},)"
      << R"({"name": "Blank", "page": 0, "rect": [4, 0, 2, 2],)"
      << R"( "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0]}]})";
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(dir));
  struct Case {
    const char* name;
    bool opaque, blank;
  };
  for (Case c :
       {Case{"Opaque", true, false}, Case{"Mixed", false, false}, Case{"Blank", false, true}}) {
    EXPECT_EQ(library.Find(c.name).opaque, c.opaque) << c.name;
    EXPECT_EQ(library.Find(c.name).blank, c.blank) << c.name;
  }
}
