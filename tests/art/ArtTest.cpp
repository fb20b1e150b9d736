// The built atlas holds every picture the play screen asks for by name, and they compose into
// a readable board: a sample screen is drawn to build/art/board-sample.png for people to look at.
// The sound clips the play screen plays are there, short and never clipped.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

namespace {

using engine::Color;
using engine::Vec2;

const char* const kColours[] = {"red", "yellow", "green", "sky", "blue", "pink"};

// Names the pictures that the atlas test looks up and the cell size test filters. They must match
// the atlas entries letter by letter; the sets that follow a pattern are added by the loops at the
// end.
std::vector<std::string> BoardSpriteNames() {
  std::vector<std::string> names = {
      "Bubble_Special_0_00_stone",
      "Bubble_Special_0_01_iron",
      "Bubble_Special_0_03_blackhole",
      "Bubble_Special_0_04_cloud",
      "Bubble_Special_1_00_chain",
      "Bubble_Special_1_01_chainLock",
      "Bubble_Special_1_02_glue",
      "Bubble_Special_1_03_web",
      "Bubble_Special_1_04_ice",
      "Bubble_Special_1_14_light",
      "Bubble_Special_1_23_curtain_closed",
      "Bubble_Special_1_23_curtain_open",
      "Bubble_Special_1_24_mask_0",
      "Bubble_Special_1_24_mask_1",
      "Bubble_Special_1_24_mask_2",
      "Bubble_Special_1_25_morph",
      "Bubble_Special_1_26_morphbomb",
      "Bubble_Special_1_27_gluebomb",
      "Bubble_Special_1_28_colorbomb",
      "Bubble_Special_1_29_ufo",
      "Bubble_Item_0_bomb",
      "Bubble_Item_1_rainbow",
      "Bubble_Item_2_lightning",
      "Bubble_Item_3_laser",
      "Game_Background",
      "Guide_Dot",
      "Guide_Ring",
      "Cell_Outline",
      "Particle_Pop",
      "Shooter_Base",
      "shooterRotater",
      "Shooter_SwapButton",
      "Shooter_NextHolder",
      "UI_TopBar",
      "UI_Gauge_Frame",
      "UI_Gauge_Fill",
      "UI_Gauge_StarMark",
      "UI_Img_Star_bg",
      "UI_Img_Star",
      "UI_ShotBadge",
      "UI_ScoreBack",
      "UI_Notice_Panel",
      "UI_Clear_Banner",
      "UI_ItemButton",
      "UI_ItemLock",
      "UI_LockLabel",
      "UI_Btn_Pause",
  };
  for (const char* colour : kColours)
    for (const char* kind : {"Bubble_Default_", "Bubble_Duet_", "Bubble_Symbol_"})
      names.push_back(kind + std::string(colour));
  // One picture for each digit from 0 to 9.
  for (int digit = 0; digit < 10; ++digit)
    names.push_back("Bubble_Special_counter_" + std::to_string(digit));
  return names;
}

// The atlas lies in the build directory, so it has to be built before these tests run.
std::filesystem::path BuiltAtlas() {
  return std::filesystem::path(PLINKWHIRL_BINARY_DIR) / "data/atlas";
}

TEST(Art, TheAtlasHoldsEveryPictureOfThePlayScreen) {
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(BuiltAtlas()));
  for (const std::string& name : BoardSpriteNames()) EXPECT_TRUE(library.Contains(name)) << name;
}

TEST(Art, BoardPicturesAreOneCellWide) {
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(BuiltAtlas()));
  for (const std::string& name : BoardSpriteNames()) {
    // Only pictures that lie on a board cell are measured. The items, the HUD and the shooter's
    // parts have sizes of their own.
    if (!name.starts_with("Bubble_Default") && !name.starts_with("Bubble_Special") &&
        !name.starts_with("Bubble_Duet") && !name.starts_with("Bubble_Symbol"))
      continue;
    const engine::Sprite& sprite = library.Find(name);
    // Pixels divided by pixels per unit gives world units, and the board's columns are 1 unit
    // apart: a wider picture would reach into its neighbours.
    EXPECT_FLOAT_EQ(sprite.Size().x / sprite.pixelsPerUnit, 1.f) << name;
    EXPECT_FLOAT_EQ(sprite.Size().y / sprite.pixelsPerUnit, 1.f) << name;
  }
}

// One sprite's pixels as straight-alpha colours, row by row from the top.
struct Pixels {
  int width = 0, height = 0;
  // Holds width * height entries, or none when the sprite has no page.
  std::vector<Color> at;

  // Copies the sprite's rectangle out of its atlas page, reading four bytes a pixel in the order
  // red, green, blue, alpha.
  Pixels(const engine::SpriteLibrary& library, const std::string& name) {
    const engine::Sprite& sprite = library.Find(name);
    SDL_Surface* page = library.Page(sprite.page);
    if (!page) {
      // A constructor cannot hold a fatal assertion, so the failure is recorded and the picture
      // stays empty.
      ADD_FAILURE() << name << " has no page";
      return;
    }
    width = int(sprite.source.width);
    height = int(sprite.source.height);
    for (int y = 0; y < height; ++y) {
      // A page row is pitch bytes long, which may be more than its pixels need, so rows are
      // stepped by pitch and columns by 4. For a sprite at (10, 20), row 3 begins 23 * pitch + 40
      // bytes into the page.
      const auto* row = static_cast<const uint8_t*>(page->pixels) +
                        (int(sprite.source.y) + y) * page->pitch + int(sprite.source.x) * 4;
      for (int x = 0; x < width; ++x)
        at.push_back(Color::FromBytes(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]));
    }
  }

  // This picture with top drawn over it.
  Pixels Under(const Pixels& top) const {
    // The result keeps this picture's size; where top has no pixel, this one's stays.
    Pixels out = *this;
    for (size_t i = 0; i < at.size() && i < top.at.size(); ++i) {
      const Color& t = top.at[i];
      const Color& b = at[i];
      // The usual "over" rule: top covers its alpha's share and the bottom shows through the rest.
      // A half-opaque top on an opaque bottom gives 0.5 + 1 * 0.5 = 1.
      const float a = t.a + b.a * (1 - t.a);
      // Each colour counts by the alpha it contributes, and dividing by the combined alpha brings
      // the sum back to straight alpha. Where both pixels are fully transparent there is nothing
      // to divide by, and the colour becomes 0.
      auto mix = [&](float tc, float bc) {
        return a > 0 ? (tc * t.a + bc * b.a * (1 - t.a)) / a : 0;
      };
      out.at[i] = {mix(t.r, b.r), mix(t.g, b.g), mix(t.b, b.b), a};
    }
    return out;
  }
};

struct Hsv {
  // Hue in degrees from 0 up to 360; saturation and value from 0 to 1.
  float hue, saturation, value;
};

Hsv ToHsv(const Color& c) {
  const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  const float chroma = high - low;
  float hue = 0;
  // A grey has no hue and keeps 0, which also avoids a division by zero.
  if (chroma > 0) {
    // The strongest channel picks the third of the colour circle: red around 0, green around 2,
    // blue around 4, in steps of 60 degrees. The added 6 keeps reds that lean to blue positive:
    // (1, 0, 0.5) gives -0.5 + 6 = 5.5, which is 330 degrees. Comparing floats exactly works
    // because high is a copy of one of the channels.
    if (high == c.r)
      hue = std::fmod((c.g - c.b) / chroma + 6, 6.f);
    else if (high == c.g)
      hue = (c.b - c.r) / chroma + 2;
    else
      hue = (c.r - c.g) / chroma + 4;
  }
  return {hue * 60, high > 0 ? chroma / high : 0, high};
}

// The share of the bubble's own pixels that still read as its colour once the overlay lies on
// it: the same hue, hardly paler, hardly darker.
float ShareStillItsColour(const Pixels& bubble, const Pixels& overlaid) {
  // The two pictures are compared pixel by pixel, so overlaid must be at least as large as bubble;
  // Under returns a picture of the bubble's size.
  int disc = 0, same = 0;
  for (size_t i = 0; i < bubble.at.size(); ++i) {
    // Leaves out the soft rim and the transparent corners, which are not the bubble's own colour.
    if (bubble.at[i].a < 0.9f) continue;
    ++disc;
    const Hsv plain = ToHsv(bubble.at[i]), now = ToHsv(overlaid.at[i]);
    const float hueGap = std::abs(plain.hue - now.hue);
    // Hue is a circle, so the shorter way round counts: 350 and 5 degrees are 345 apart one way
    // and 15 the other, which still passes. Each pixel adds 1 when hue, saturation and value all
    // hold.
    same += std::min(hueGap, 360 - hueGap) <= 15 && now.saturation >= 0.8f * plain.saturation &&
            now.value >= 0.7f * plain.value;
  }
  // A bubble without opaque pixels scores 0, so it fails a minimum share instead of passing it.
  return disc ? float(same) / disc : 0;
}

// The share of the pixels where two pictures differ plainly (any channel by a quarter).
float ShareDifferent(const Pixels& a, const Pixels& b) {
  int differ = 0;
  for (size_t i = 0; i < a.at.size(); ++i) {
    const Color &p = a.at[i], &q = b.at[i];
    // Alpha is compared as well, so a difference in shape counts even where the colours agree. The
    // loop follows a, and b must have at least as many pixels.
    differ += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                        std::abs(p.a - q.a)}) > 0.25f;
  }
  return a.at.empty() ? 0 : float(differ) / a.at.size();
}

// How much two outlines agree: the pixels opaque in both over those opaque in either.
float OutlineOverlap(const Pixels& a, const Pixels& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.at.size(); ++i) {
    const bool p = a.at[i].a > 0.5f, q = b.at[i].a > 0.5f;
    both += p && q;
    either += p || q;
  }
  // Two pictures with no opaque pixels count as the same outline. With 600 pixels opaque in both
  // and 800 in either, the result is 0.75.
  return either ? float(both) / either : 1;
}

// An overlay on a coloured bubble leaves much of the bubble its own colour, on every colour: an
// iced red must not read as pink, nor a webbed bubble as grey. Two stacked layers leave less,
// and a closed curtain hides its bubble but for a gap. A mask is a cover the player breaks; it
// joins no match, so it may hide the colour.
TEST(Art, OverlaysKeepTheBubbleColourReadable) {
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(BuiltAtlas()));
  // The least share of the bubble that must keep its colour: for one layer, for two stacked
  // layers, and for the gap of the closed curtain.
  constexpr float kOneLayer = 0.35f, kTwoLayers = 0.15f, kGap = 0.05f;
  const std::pair<const char*, float> overlays[] = {
      {"Bubble_Special_1_00_chain", kOneLayer},
      {"Bubble_Special_1_01_chainLock", kOneLayer},
      {"Bubble_Special_1_02_glue", kOneLayer},
      {"Bubble_Special_1_03_web", kOneLayer},
      {"Bubble_Special_1_04_ice", kOneLayer},
      {"Bubble_Special_1_14_light", kOneLayer},
      {"Bubble_Special_1_15_chainOverGlue", kTwoLayers},
      {"Bubble_Special_1_16_chainLockOverGlue", kTwoLayers},
      {"Bubble_Special_1_17_iceOverGlue", kTwoLayers},
      {"Bubble_Special_1_18_webOverGlue", kTwoLayers},
      {"Bubble_Special_1_19_webOverChain", kTwoLayers},
      {"Bubble_Special_1_20_webOverChainLock", kTwoLayers},
      {"Bubble_Special_1_21_iceOverChain", kTwoLayers},
      {"Bubble_Special_1_22_iceOverChainLock", kTwoLayers},
      {"Bubble_Special_1_23_curtain_closed", kGap},
      {"Bubble_Special_1_23_curtain_open", kOneLayer},
      {"Bubble_Special_1_25_morph", kOneLayer},
      {"Bubble_Special_1_26_morphbomb", kOneLayer},
      {"Bubble_Special_1_27_gluebomb", kOneLayer},
      {"Bubble_Special_1_28_colorbomb", kOneLayer},
      {"Bubble_Special_1_29_ufo", kOneLayer},
  };
  // Every overlay is tried on all six colours, because a tint that is harmless on one hue can
  // shift another.
  for (const char* colour : kColours) {
    const Pixels bubble(library, std::string("Bubble_Default_") + colour);
    for (auto [overlay, least] : overlays)
      EXPECT_GE(ShareStillItsColour(bubble, bubble.Under(Pixels(library, overlay))), least)
          << overlay << " over " << colour;
  }
}

// The kinds that act when popped are told apart at a glance, by outline and not only by hue;
// a curtain never looks like iron, open or closed.
TEST(Art, LookAlikeKindsDiffer) {
  engine::SpriteLibrary library;
  ASSERT_TRUE(library.Load(BuiltAtlas()));
  const Pixels red(library, "Bubble_Default_red");
  // Looks at a kind as the player does, lying on a bubble; red stands for every colour here.
  auto on = [&](const char* name) { return red.Under(Pixels(library, name)); };
  const char* const actors[] = {"Bubble_Special_1_25_morph", "Bubble_Special_1_26_morphbomb",
                                "Bubble_Special_1_27_gluebomb", "Bubble_Special_1_28_colorbomb",
                                "Bubble_Special_1_29_ufo"};
  // j starts after i, so each of the ten pairs is compared once and no kind with itself.
  for (size_t i = 0; i < std::size(actors); ++i)
    for (size_t j = i + 1; j < std::size(actors); ++j) {
      const char *a = actors[i], *b = actors[j];
      // The outlines are taken from the bare overlays: on the bubble, its disc would fill both and
      // make them look alike.
      EXPECT_LT(OutlineOverlap(Pixels(library, a), Pixels(library, b)), 0.75f) << a << " / " << b;
      EXPECT_GT(ShareDifferent(on(a), on(b)), 0.15f) << a << " / " << b;
    }
  const char* const curtains[] = {"Bubble_Special_1_23_curtain_closed",
                                  "Bubble_Special_1_23_curtain_open"};
  for (const char* curtain : curtains)
    EXPECT_GT(ShareDifferent(on(curtain), on("Bubble_Special_0_01_iron")), 0.3f) << curtain;
  // The curtain's two states must also be told from each other, not just from iron.
  EXPECT_GT(ShareDifferent(on(curtains[0]), on(curtains[1])), 0.3f);
}

// A 720 x 1280 play screen: 11 x 8 honeycomb with specials and overlays, the shooter with its
// guide line, and the HUD.
struct SampleScreen {
  // The screen matches the 720 x 1280 layout that the offsets in Hud are written for.
  engine::Engine engine{engine::EngineConfig{engine::Screen{720, 1280, {0, 0, 720, 1280}}, 0}};
  engine::Scene* scene = nullptr;
  // Counts up with each sprite placed, so the order of the calls is the order of the layers.
  int order = 0;

  SampleScreen() {
    EXPECT_TRUE(engine.LoadAtlases({BuiltAtlas()}));
    // The registered builder only hands over the empty scene; Board, Shooter and Hud fill it
    // afterwards. LoadScene has to run before scene is used.
    engine.Scenes().Register("Sample", [&](engine::Scene& s) { scene = &s; });
    engine.Scenes().LoadScene("Sample");
    auto& camera = scene->Root().AddChild("Camera").AddComponent<engine::Camera>();
    // Half the height of the view in world units. The honeycomb is 11 cells wide plus half a cell
    // for the shifted rows, so 11.5 units fill the 720 pixels and the height follows as about
    // 20.44, half of it 10.22.
    camera.orthographicSize = 11.5f * 1280 / 720 / 2;
    camera.backgroundColor = Color::FromBytes(40, 30, 80);
  }

  engine::SpriteRenderer& Sprite(const std::string& name, Vec2 at, float scale = 1,
                                 Color tint = Color::White()) {
    auto& r = scene->Root().AddChild(name).AddComponent<engine::SpriteRenderer>();
    r.SetSprite(name);
    r.color = tint;
    // A later sprite lies above an earlier one, so an overlay has to be placed after its bubble.
    r.orderInLayer = order++;
    r.node().SetLocalPosition(at);
    r.node().SetLocalScale(scale);
    return r;
  }

  engine::Image& Ui(engine::Node& parent, const std::string& sprite, Vec2 anchor, Vec2 at,
                    Vec2 size, bool sliced = false) {
    engine::Node& node = parent.AddChild(sprite);
    // Both anchors are the same point and the pivot is the middle, so at is the distance of the
    // picture's centre from that point of the parent, with y upwards.
    node.AddComponent<engine::RectTransform>().Set(anchor, anchor, {0.5f, 0.5f}, at, size);
    auto& image = node.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    if (sliced) image.type = engine::ImageType::Sliced;
    return image;
  }

  void Label(engine::Node& parent, const std::string& text, float size, Color colour,
             Vec2 offset = {}) {
    engine::Node& node = parent.AddChild("Label");
    // The anchors span the whole parent and the extra size is zero, so the text is centred in a
    // box as large as its parent, moved by offset.
    node.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, offset, {0, 0});
    auto& label = node.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = size;
    label.color = colour;
    label.alignment = engine::TextAlign::MiddleCenter;
    label.wrap = false;
  }

  static Vec2 Cell(int column, int row) {
    // Odd rows sit half a cell to the right, and 0.866, about half the square root of 3, is the
    // row distance at which circles one unit wide touch. The centres run from x = -5.25 in an even
    // row to 5.25 in an odd one, so the board is centred.
    return {-5.25f + column + (row % 2) * 0.5f, 7.2f - row * 0.866f};
  }

  void Board() {
    // Placed first, so everything else lies above it.
    Sprite("Game_Background", {0, 0});
    // Rows of colour runs, with specials dotted in.
    const char* rows[] = {"rrryyggsbbp",  "rryyggssbbp", "ppbbSSsgg yy", "pbb I sgyyrr",
                          "ggsCs  ppbrr", "gsbbKy  p r", "yy bb  H  r",  "y   b      "};
    // Reads the first 11 characters of each string, so none may be shorter; some carry a twelfth
    // that is not used. A space leaves the cell empty.
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 11; ++column) {
        char code = rows[row][column];
        Vec2 at = Cell(column, row);
        switch (code) {
          case ' ':
            // Inside the switch, continue moves on to the next column, so a special does not also
            // get a plain bubble from the code below.
            continue;
          case 'S':
            Sprite("Bubble_Special_0_00_stone", at);
            continue;
          case 'I':
            Sprite("Bubble_Special_0_01_iron", at);
            continue;
          case 'C':
            Sprite("Bubble_Special_0_04_cloud", at);
            continue;
          case 'H':
            Sprite("Bubble_Special_0_03_blackhole", at);
            continue;
          // Two sprites in one cell: the stone first, then the ice on top of it.
          case 'K':
            Sprite("Bubble_Special_0_00_stone", at);
            Sprite("Bubble_Special_1_04_ice", at);
            continue;
          default:
            break;
        }
        // Any letter not handled before ends up pink, which is what 'p' relies on.
        const char* colour = code == 'r'   ? "red"
                             : code == 'y' ? "yellow"
                             : code == 'g' ? "green"
                             : code == 's' ? "sky"
                             : code == 'b' ? "blue"
                                           : "pink";
        Sprite(std::string("Bubble_Default_") + colour, at);
      }
    }
    // The colour-blind symbols over one bubble of each colour in row 1 ("rryyggssbbp").
    for (int k = 0; k < 6; ++k) Sprite(std::string("Bubble_Symbol_") + kColours[k], Cell(2 * k, 1));
    // Duets, overlays and counters on top of some of the plain bubbles.
    Sprite("Bubble_Duet_sky", Cell(3, 1));
    Sprite("Bubble_Duet_red", Cell(0, 3));
    Sprite("Bubble_Special_1_00_chain", Cell(1, 0));
    Sprite("Bubble_Special_1_01_chainLock", Cell(5, 0));
    Sprite("Bubble_Special_1_02_glue", Cell(7, 1));
    Sprite("Bubble_Special_1_03_web", Cell(2, 2));
    Sprite("Bubble_Special_1_04_ice", Cell(8, 2));
    Sprite("Bubble_Special_1_14_light", Cell(1, 3));
    Sprite("Bubble_Special_1_24_mask_0", Cell(6, 3));
    Sprite("Bubble_Special_1_24_mask_1", Cell(8, 3));
    Sprite("Bubble_Special_1_24_mask_2", Cell(9, 3));
    Sprite("Bubble_Special_1_25_morph", Cell(0, 4));
    Sprite("Bubble_Special_1_26_morphbomb", Cell(7, 4));
    Sprite("Bubble_Special_1_27_gluebomb", Cell(2, 5));
    Sprite("Bubble_Special_1_28_colorbomb", Cell(3, 5));
    Sprite("Bubble_Special_1_29_ufo", Cell(10, 4));
    Sprite("Bubble_Special_1_23_curtain_closed", Cell(9, 1));
    Sprite("Bubble_Special_1_23_curtain_open", Cell(10, 1));
    Sprite("Bubble_Special_counter_3", Cell(4, 5));
    Sprite("Bubble_Special_counter_7", Cell(0, 6));
    Sprite("Bubble_Special_counter_0", Cell(4, 6));
    Sprite("Cell_Outline", Cell(8, 5));
    // The one tinted sprite of the board, placed in an empty cell of row 6.
    Sprite("Particle_Pop", Cell(5, 6), 1, Color::FromBytes(255, 201, 20));
  }

  void Shooter() {
    Vec2 shooter{0, -7.6f};
    // The base comes first so that the rotater and the loaded bubble lie over it; the same goes
    // for the holder and the next bubble.
    Sprite("Shooter_Base", shooter + Vec2{0, -0.55f});
    Sprite("shooterRotater", shooter);
    Sprite("Bubble_Default_green", shooter);
    Sprite("Shooter_NextHolder", shooter + Vec2{-1.9f, -0.55f});
    Sprite("Bubble_Default_pink", shooter + Vec2{-1.9f, -0.55f}, 0.7f);
    Sprite("Shooter_SwapButton", shooter + Vec2{1.75f, -0.6f});
    // The guide line: dots 0.6 apart towards an empty cell, the ring on it.
    Color guide = Color::FromBytes(34, 184, 90);
    // An empty cell in the last row, at about (1.25, 1.14).
    Vec2 target = Cell(6, 7);
    // The way from the shooter is about 8.83 units long, so a 22nd of it is about 0.4.
    Vec2 step = (target - shooter) * (1.f / 22);
    // Starts at 2 to stay clear of the loaded bubble and ends at 20, two steps before the target,
    // to leave room for the ring.
    for (int k = 2; k < 21; ++k) Sprite("Guide_Dot", shooter + step * float(k), 1, guide);
    Sprite("Guide_Ring", target, 1, guide);
    // The readied items beside the shooter.
    Sprite("Bubble_Item_0_bomb", {-4.6f, -9.0f}, 0.8f);
    Sprite("Bubble_Item_1_rainbow", {-3.5f, -9.0f}, 0.8f);
    Sprite("Bubble_Item_2_lightning", {3.5f, -9.0f}, 0.8f);
    Sprite("Bubble_Item_3_laser", {4.6f, -9.0f}, 0.8f);
  }

  void Hud() {
    engine::Node& canvas = scene->Root().AddChild("Canvas");
    canvas.AddComponent<engine::Canvas>();
    Color white = Color::White();
    Ui(canvas, "UI_TopBar", {0.5f, 1}, {0, -72}, {720, 150}, true);
    engine::Node& shots = Ui(canvas, "UI_ShotBadge", {0, 1}, {92, -74}, {124, 124}).node();
    Label(shots, "27", 46, white, {0, -8});
    Ui(canvas, "UI_Btn_Pause", {1, 1}, {-60, -70}, {80, 80});
    Ui(canvas, "UI_ScoreBack", {0.5f, 1}, {60, -50}, {280, 52}, true);
    // Labels the score panel through the canvas's last child, so it must directly follow the call
    // that adds the panel.
    Label(*canvas.Children().back(), "12 340", 32, white);
    Ui(canvas, "UI_Gauge_Frame", {0.5f, 1}, {60, -106}, {380, 36}, true);
    // Shows the gauge 60% full: 228 is 0.6 of the frame's 380. The frame runs from -130 to 250 and
    // the fill from -126 to 102, so it begins 4 pixels inside the frame.
    Ui(canvas, "UI_Gauge_Fill", {0.5f, 1}, {-12, -106}, {228, 24}, true);
    // 60 - 190 is the frame's left end, and each mark stands at its share of the 380 pixels from
    // there: the first at -130 + 114 = -16.
    for (float at : {0.3f, 0.6f, 0.9f})
      Ui(canvas, "UI_Gauge_StarMark", {0.5f, 1}, {60 - 190 + 380 * at, -106}, {36, 36});
    Ui(canvas, "UI_Img_Star", {0.5f, 1}, {-122, -28}, {44, 44});
    Ui(canvas, "UI_Img_Star_bg", {0.5f, 1}, {-76, -28}, {44, 44});
    Ui(canvas, "UI_Img_Star_bg", {0.5f, 1}, {-30, -28}, {44, 44});
    engine::Node& notice =
        Ui(canvas, "UI_Notice_Panel", {0.5f, 0.5f}, {0, -250}, {460, 120}, true).node();
    Label(notice, "10 moves left!", 44, Color::FromBytes(120, 50, 20));
    engine::Node& clear = Ui(canvas, "UI_Clear_Banner", {0.5f, 0.5f}, {0, -40}, {620, 170}).node();
    Label(clear, "Level clear!", 56, white, {0, 10});
    // One item button on each side of the bottom edge, its lock added afterwards to lie over the
    // lower right corner.
    for (float x : {-300.f, 300.f}) {
      Ui(canvas, "UI_ItemButton", {0.5f, 0}, {x, 200}, {96, 96});
      Ui(canvas, "UI_ItemLock", {0.5f, 0}, {x + 28, 176}, {40, 40});
    }
  }
};

TEST(Art, TheSampleScreenShowsTheBubbles) {
  SampleScreen s;
  s.Board();
  s.Shooter();
  s.Hud();
  // One frame has to run before the picture is taken, so that the new nodes are laid out and ready
  // to draw.
  s.engine.RunFrames(1);
  std::filesystem::path out = std::filesystem::path(PLINKWHIRL_BINARY_DIR) / "art";
  std::filesystem::create_directories(out);
  std::string path = (out / "board-sample.png").string();
  // Headless, so the test needs no visible window.
  engine::SdlRenderer renderer(s.engine, {.headless = true});
  ASSERT_TRUE(renderer.Ok());
  ASSERT_TRUE(renderer.SaveScreenshot(s.engine, path));

  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds, which the index below
  // depends on; n receives the file's own count.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  // The middle of the top-left bubble is red: the board draws where the cells are.
  engine::Camera& camera = *s.scene->Root().Children()[0]->GetComponent<engine::Camera>();
  // Cell (0, 0) is an 'r' in the board's strings with no overlay on it. The point sampled lies
  // slightly off its centre.
  Vec2 at =
      camera.WorldToScreen(s.engine.GetScreen(), SampleScreen::Cell(0, 0) + Vec2{0.1f, -0.1f});
  // Rows run from the top, with w pixels of four bytes each, so y * w + x is the pixel and times 4
  // its first byte, red.
  const unsigned char* p = &pixels[(int(at.y) * w + int(at.x)) * 4];
  EXPECT_GT(p[0], 150);
  EXPECT_LT(p[1], 120);
  EXPECT_LT(p[2], 120);
  stbi_image_free(pixels);
}

// Every clip of the play screen is there; every clip is mono 16-bit 44.1 kHz, 50 to 600 ms,
// and peaks below -1 dBFS.
TEST(Art, TheSoundClipsAreThereShortAndClean) {
  const std::filesystem::path folder = std::filesystem::path(PLINKWHIRL_SOURCE_DATA_DIR) / "sound";
  for (const char* clip :
       {"popSound", "bubbleSound", "shootSound", "bubbleRotateSound", "starSound_0", "starSound_1",
        "starSound_2", "chainSound", "iceSound", "cloudSound", "glueSound", "scrollSound",
        "errorSound", "blackHoleSound", "specialBubbleSound_0", "specialBubbleSound_1",
        "specialBubbleSound_2", "specialBubbleSound_3"})
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(clip) + ".wav"))) << clip;

  int clips = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    // Counted before the music loop is skipped, so that file is part of the total checked at the
    // end.
    ++clips;
    std::string clip = entry.path().stem().string();
    if (clip == "bgmSound") continue;  // the music loop; AudioManagerTest checks it
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(entry.path().c_str(), &format, &data, &bytes), nullptr)
        << entry.path() << ": " << SDL_GetError();
    EXPECT_EQ(format.freq, 44100) << clip;
    EXPECT_EQ(format.channels, 1) << clip;
    EXPECT_EQ(format.format, AUDIO_S16LSB) << clip;
    // The samples can be read in place because the clip is 16-bit little-endian, as checked just
    // above, on a machine of the same byte order.
    const auto* samples = reinterpret_cast<const int16_t*>(data);
    size_t count = bytes / 2;
    int peak = 0;
    // Widened to int first, since the lowest sample, -32768, has no positive counterpart in 16
    // bits.
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    // samples points into this buffer, so it is released only once the peak is known; what follows
    // needs just count and peak.
    SDL_FreeWAV(data);
    // One channel means one sample per step in time: 2205 samples are 50 ms and 26460 are 600 ms.
    double ms = count * 1000.0 / 44100;
    EXPECT_GE(ms, 50) << clip;
    EXPECT_LE(ms, 600) << clip;
    // -1 dB below full scale is a peak of about 29205 out of 32768.
    EXPECT_LT(20 * std::log10(peak / 32768.0), -1) << clip;
    // Silence would pass the check above, as the logarithm of 0 is minus infinity, so a lower
    // bound is needed too.
    EXPECT_GT(peak, 3000) << clip << " is nearly silent";
  }
  // An empty folder would skip the loop without a failure. 18 is the number of clips named in the
  // list above.
  EXPECT_GE(clips, 18);
}

}  // namespace
