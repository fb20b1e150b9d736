#include <fstream>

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
