#pragma once
// The bubble pictures by kind, fetched by sprite name once when the scene starts, and the tint
// colour of each colour number for effects and score texts.

#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
struct Sprite;
class Node;
}  // namespace engine

namespace game {

class ResourceManager : public engine::Component {
 public:
  // Null entries are kinds without a picture of their own; a name missing from the atlas gives
  // the empty picture (and one warning).
  std::array<const engine::Sprite*, 6> cellTexCurrent_Bubble{};
  std::array<const engine::Sprite*, 6> cellTexCurrent_Duet{};
  std::array<const engine::Sprite*, 5> cellTexCurrent_Special_0{};
  std::array<const engine::Sprite*, 30> cellTexCurrent_Special_1{};
  /// Closed curtain, open curtain (drawn back, so the player sees it will close again), mask
  /// after 0, 1 and 2 hits.
  std::array<const engine::Sprite*, 5> cellTexCurrent_Special_2{};
  std::array<const engine::Sprite*, 10> cellTexCurrent_Counter{};
  /// Tint per colour number.
  std::array<engine::Color, 6> bubbleColor{
      engine::Color::FromBytes(0xEC, 0x15, 0x15), engine::Color::FromBytes(0xFF, 0xFF, 0x00),
      engine::Color::FromBytes(0x11, 0xE2, 0x01), engine::Color::FromBytes(0x0B, 0xEC, 0xEE),
      engine::Color::FromBytes(0x33, 0x41, 0xFF), engine::Color::FromBytes(0xEC, 0x46, 0xEB)};
  /// Builds the black-hole animation into a cell's child node; LoadPictures sets a turning
  /// picture unless the scene gave one.
  std::function<void(engine::Node&)> blackHoleTemplate;

  /// Fetches every table from the engine's sprite library.
  void LoadPictures();
  /// The tint of a colour number; white for -1 or any number outside 0..5.
  engine::Color ColorOf(int colorNumber) const;
  /// Picture helpers that accept any number: out of range gives null.
  const engine::Sprite* Bubble(int color) const;
  const engine::Sprite* Duet(int color) const;
  const engine::Sprite* Special0(int kind) const;
  const engine::Sprite* Special1(int kind) const;
  const engine::Sprite* Special2(int index) const;
  const engine::Sprite* Counter(int digit) const;

 protected:
  void Awake() override { LoadPictures(); }
};

}  // namespace game
