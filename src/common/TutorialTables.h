#pragma once
// What the bubble tutorials teach: for each special kind of bubble its tutorial's name and
// description. The texts are the string table's keys (the English as shown; '\n' breaks a
// line).

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace game {

/// A bubble tutorial's name and description.
struct BubbleTutorialText {
  std::string_view name;
  std::string_view description;
};

struct BubbleTutorialEntry {
  int kind;
  BubbleTutorialText text;
};

/// Layer-1 kinds 6 to 13 are counters like 5 and share its tutorial.
constexpr int AdjustBubbleSpecialNum(int layer, int kind) {
  return layer == 1 && kind >= 6 && kind <= 13 ? 5 : kind;
}

inline constexpr std::string_view kChainDescription =
    "Hit the chains with the \nright color to break.";

/// Tutorial_BubbleDesc: per layer (0 what the bubble is, 1 what lies on it), the kinds that
/// have a tutorial.
inline constexpr std::array<BubbleTutorialEntry, 5> Tutorial_BubbleDesc_0{{
    {0,
     {"STONE",
      "Stone bubbles can be popped \nonly with Bomb, LesarBeam \nand Lightning. Try to drop it!"}},
    {1, {"IRON", "Iron bubbles cannot be popped. Try to drop it!"}},
    {2, {"DUET", "Double bubbles can be popped with 2 colors."}},
    {3, {"BLACK HOLE", "Blackholes suck in any \nbubbles that are touching. \nTry to drop it!"}},
    {4,
     {"CLOUD",
      "Cloud bubbles can hold up other bubbles. Hit them to drop everything they're touching."}},
}};
inline constexpr std::array<BubbleTutorialEntry, 14> Tutorial_BubbleDesc_1{{
    {0, {"CHAIN", kChainDescription}},
    {1, {"CHAIN", kChainDescription}},
    {2, {"GLUE", "Prevent popping sequence \nwhen hit."}},
    {3, {"WEB", "Remove the Web before popping. Every unmatched shot, \nWeb will spread."}},
    {4, {"ICE", "When matched, ice will spread over. Try to drop it!"}},
    {5,
     {"COUNTER",
      "The counter decreases by 1 \nfor each shot, and finally \nit turns into a Iron."}},
    {14, {"LIGHTNING", "Lightning bubble pops \nall bubbles in a row."}},
    {23,
     {"CURTAIN",
      "For every shot, Curtain change \nits state. Try to match it \nonly when opened."}},
    {24, {"MASK", "Hit the Mask bubbles with any bubble to weaken and break \nthe mask."}},
    {25, {"MORPH", "Morth bubbles change color \nevery shot!"}},
    {26,
     {"MORPH MINE", "Pop any bubbles next to it, \nit changes color of bubbles they're touching."}},
    {27, {"GLUE BOMB", "When hit, the bomb explodes and glue spreads to several places."}},
    {28,
     {"COLOR SPLASH",
      "When touched, the bomb explodes and same color \nsplashes to several places."}},
    {29, {"UFO", "When dropped, UFO fly away somewhere else. Try to pop it!"}},
}};

/// The entry of a kind (counters through their shared one); null for a kind without one.
constexpr const BubbleTutorialText* FindBubbleTutorial(int layer, int kind) {
  const int adjusted = AdjustBubbleSpecialNum(layer, kind);
  auto find = [adjusted](const auto& table) -> const BubbleTutorialText* {
    for (const BubbleTutorialEntry& entry : table)
      if (entry.kind == adjusted) return &entry.text;
    return nullptr;
  };
  if (layer == 0) return find(Tutorial_BubbleDesc_0);
  if (layer == 1) return find(Tutorial_BubbleDesc_1);
  return nullptr;
}

/// The picture of a kind's tutorial, the resource "Images/Tutorial/Bubble_{layer}_{kind:00}",
/// by its name in the atlas (which names a picture by its file: Tutorial_Bubble_1_05).
inline std::string TutorialBubblePicture(int layer, int kind) {
  return fmt::format("Tutorial_Bubble_{}_{:02}", layer, AdjustBubbleSpecialNum(layer, kind));
}

}  // namespace game
