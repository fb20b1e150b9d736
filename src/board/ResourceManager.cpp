/*
 * Fills the picture tables by sprite name and answers lookups by number. LoadPictures runs from
 * Awake and has to come before the lookups, which read null from the tables until then. The
 * picture lookups share one bounds check, so callers may pass -1 for "none" and get null back. The
 * black hole is built by a stored function instead of being read from a table.
 */
#include "board/ResourceManager.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// The position is the colour number, in the same order as the tints in bubbleColor; reordering one
// without the other would give a bubble effects of the wrong colour.
constexpr const char* kColorNames[6] = {"red", "yellow", "green", "sky", "blue", "pink"};

// Layer-1 kinds with a picture of their own; counters show a digit instead. A stacked kind
// shows both its layers, so the player sees there is a second one to peel.
constexpr std::pair<int, const char*> kSpecial1Names[] = {
    {0, "Bubble_Special_1_00_chain"},
    {1, "Bubble_Special_1_01_chainLock"},
    {2, "Bubble_Special_1_02_glue"},
    {3, "Bubble_Special_1_03_web"},
    {4, "Bubble_Special_1_04_ice"},
    {14, "Bubble_Special_1_14_light"},
    {15, "Bubble_Special_1_15_chainOverGlue"},
    {16, "Bubble_Special_1_16_chainLockOverGlue"},
    {17, "Bubble_Special_1_17_iceOverGlue"},
    {18, "Bubble_Special_1_18_webOverGlue"},
    {19, "Bubble_Special_1_19_webOverChain"},
    {20, "Bubble_Special_1_20_webOverChainLock"},
    {21, "Bubble_Special_1_21_iceOverChain"},
    {22, "Bubble_Special_1_22_iceOverChainLock"},
    {23, "Bubble_Special_1_23_curtain_closed"},
    {24, "Bubble_Special_1_24_mask_0"},
    {25, "Bubble_Special_1_25_morph"},
    {26, "Bubble_Special_1_26_morphbomb"},
    {27, "Bubble_Special_1_27_gluebomb"},
    {28, "Bubble_Special_1_28_colorbomb"},
    {29, "Bubble_Special_1_29_ufo"},
};

constexpr float kBlackHoleSpin = -90;  // degrees per second, clockwise like a drain

// The default black-hole animation: its picture turning slowly.
class BlackHoleSpin : public engine::Component {
 protected:
  // Scaling by the frame time keeps the speed independent of the frame rate: a full turn takes
  // four seconds, and a frame of 1/60 second turns the picture by 1.5 degrees.
  void Update() override {
    node().SetLocalRotation(node().LocalRotation() +
                            kBlackHoleSpin * engine().GetTime().DeltaTime());
  }
};

template <size_t N>
const engine::Sprite* At(const std::array<const engine::Sprite*, N>& table, int index) {
  // The sign is tested first and the size is cast to int, so a negative index is refused rather
  // than compared as a huge unsigned number.
  return index >= 0 && index < static_cast<int>(N) ? table[index] : nullptr;
}

}  // namespace

void ResourceManager::LoadPictures() {
  engine::SpriteLibrary& sprites = engine().Sprites();
  // Find returns a reference, so an entry filled through this is not null even for an unknown
  // name; null marks only the kinds left out on purpose.
  auto find = [&](const std::string& name) { return &sprites.Find(name); };
  for (int c = 0; c < 6; ++c) {
    cellTexCurrent_Bubble[c] = find(std::string("Bubble_Default_") + kColorNames[c]);
    cellTexCurrent_Duet[c] = find(std::string("Bubble_Duet_") + kColorNames[c]);
  }
  // The position is the kind number, so the two nulls must stay to keep the cloud at 4.
  cellTexCurrent_Special_0 = {find("Bubble_Special_0_00_stone"), find("Bubble_Special_0_01_iron"),
                              nullptr, nullptr, find("Bubble_Special_0_04_cloud")};
  cellTexCurrent_Special_1.fill(nullptr);
  // The kind is used as an index unchecked, so a new row needs a number below the table's 30.
  // Kinds 5 to 13 have no row and keep the null set above.
  for (auto [kind, name] : kSpecial1Names) cellTexCurrent_Special_1[kind] = find(name);
  // Two runs in one table: the curtain at 0 and 1, the mask from 2 on, so a mask hit once is at 2
  // + 1 = 3.
  cellTexCurrent_Special_2 = {
      find("Bubble_Special_1_23_curtain_closed"), find("Bubble_Special_1_23_curtain_open"),
      find("Bubble_Special_1_24_mask_0"), find("Bubble_Special_1_24_mask_1"),
      find("Bubble_Special_1_24_mask_2")};
  for (int d = 0; d < 10; ++d)
    cellTexCurrent_Counter[d] = find("Bubble_Special_counter_" + std::to_string(d));
  if (!blackHoleTemplate) {
    const engine::Sprite* hole = find("Bubble_Special_0_03_blackhole");
    // The sprite pointer is captured by value because the function runs later, once per node it
    // fills, when this local is gone.
    blackHoleTemplate = [hole](engine::Node& node) {
      auto& picture = node.AddComponent<engine::SpriteRenderer>();
      picture.sprite = hole;
      picture.orderInLayer = 6;  // above the cell's other pictures
      node.AddComponent<BlackHoleSpin>();
    };
  }
}

engine::Color ResourceManager::ColorOf(int colorNumber) const {
  return colorNumber >= 0 && colorNumber < 6 ? bubbleColor[colorNumber] : engine::Color::White();
}

const engine::Sprite* ResourceManager::Bubble(int color) const {
  return At(cellTexCurrent_Bubble, color);
}
const engine::Sprite* ResourceManager::Duet(int color) const {
  return At(cellTexCurrent_Duet, color);
}
const engine::Sprite* ResourceManager::Special0(int kind) const {
  return At(cellTexCurrent_Special_0, kind);
}
const engine::Sprite* ResourceManager::Special1(int kind) const {
  return At(cellTexCurrent_Special_1, kind);
}
const engine::Sprite* ResourceManager::Special2(int index) const {
  return At(cellTexCurrent_Special_2, index);
}
const engine::Sprite* ResourceManager::Counter(int digit) const {
  return At(cellTexCurrent_Counter, digit);
}

}  // namespace game
