/*
 * Checks that a sprite index on disk becomes sprites that can be looked up by name, without a
 * renderer. Two tests load the atlas written by the atlas tool; the other two write their own
 * atlas.json into a test folder, one of them with a page image beside it. A load has to come
 * before the lookups, and stderr is captured around the calls whose messages are examined.
 */
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/render/ArtFixture.h"
#include "engine/render/SpriteLibrary.h"

namespace {

// The search moves on by one character after a hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(SpriteLibrary, FindsSpritesByNameWithoutARenderer) {
  auto run = art_fixture::RunAtlasTool("good");
  // Asserted before loading, so a failing tool shows its own output rather than a puzzling failed
  // load.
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
  // Addresses are compared, not contents: a repeated miss must give back the very same empty
  // sprite.
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(Count(log, "Bubble_Missing"), 1) << log;
}

TEST(SpriteLibrary, BrokenIndexIsAnErrorNamingTheFile) {
  auto dir = art_fixture::TestFolder();
  // Well-formed JSON, but the sprite asks for page 3 while the page list is empty. The temporary
  // stream closes at the end of this statement, so the text is on disk before Load reads it.
  std::ofstream(dir / "atlas.json") << R"({"pages": [], "sprites": [{"name": "A", "page": 3}]})";
  engine::SpriteLibrary library;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(library.Load(dir));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("atlas.json"), std::string::npos) << log;
  EXPECT_NE(log.find("\"page\""), std::string::npos) << log;
  EXPECT_EQ(library.SpriteCount(), 0);
}

// Each sprite knows from its page whether all its pixels are opaque, all transparent or all of
// one colour, so drawing can skip what is hidden under it, leave it out when it shows nothing,
// and fill it instead of sampling it.
TEST(SpriteLibrary, NotesWhatAllPixelsOfAPictureShare) {
  auto dir = art_fixture::TestFolder();
  // A page of four 2 x 2 pictures: opaque shades, one pixel half see-through, clear, one colour.
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(page, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) {
      // Rows are stepped by pitch, which may exceed 8 * 4 bytes. RGBA32 puts the bytes in the
      // order r, g, b, a on any machine.
      Uint8* p = static_cast<Uint8*>(page->pixels) + y * page->pitch + x * 4;
      p[0] = x < 2 ? static_cast<Uint8>(100 + 50 * x) : 200, p[1] = 100, p[2] = 50;
      // The pixel at (3, 1) with alpha 128 is the one thing that keeps the second picture from
      // being opaque and of one colour.
      p[3] = x < 2 || x >= 6 ? 255 : x < 4 ? (x == 3 && y == 1 ? 128 : 255) : 0;
    }
  ASSERT_EQ(IMG_SavePNG(page, (dir / "atlas_0.png").c_str()), 0);
  SDL_FreeSurface(page);
  std::ofstream index(dir / "atlas.json");
  index << R"({"pages": [{"file": "atlas_0.png"}], "sprites": [)";
  const char* names[] = {"Opaque", "Mixed", "Blank", "Solid"};
  for (int i = 0; i < 4; ++i)
    index << (i ? "," : "") << R"({"name": ")" << names[i] << R"(", "page": 0, "rect": [)" << 2 * i
          << R"(, 0, 2, 2], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0]})";
  index << "]}";
  // Closed by hand because the stream lives to the end of the test, and Load needs the flushed
  // file now.
  index.close();
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(dir));
  struct Case {
    const char* name;
    bool opaque, blank, solid;
  };
  // Blank is solid as well, since its pixels are all equal. Opaque is not: its red is 100 in one
  // column and 150 in the other.
  for (Case c : {Case{"Opaque", true, false, false}, Case{"Mixed", false, false, false},
                 Case{"Blank", false, true, true}, Case{"Solid", true, false, true}}) {
    const engine::Sprite& sprite = library.Find(c.name);
    EXPECT_EQ(sprite.opaque, c.opaque) << c.name;
    EXPECT_EQ(sprite.blank, c.blank) << c.name;
    EXPECT_EQ(sprite.solid.has_value(), c.solid) << c.name;
  }
  EXPECT_EQ(library.Find("Solid").solid, engine::Color::FromBytes(200, 100, 50));
}
