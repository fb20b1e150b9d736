#pragma once
// Falling bubbles and the small bubbles that fly from them into the collector. Both are pooled,
// launched by setting their fields and switching them on, and switch themselves off at the end.
// Their timed steps run frame by frame in Update (no allocation per launch).

#include <array>

#include "board/BoardContext.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
class CircleCollider;
class Rigidbody;
class Node;
}  // namespace engine

namespace game {

class LevelHost;
class PoolManager;
class ResourceManager;
class CellManager;
class AudioManager;
class Shooter;

/// The pictures of a bubble off the board, shown as a cell shows them except that a counter
/// shows one less, a curtain its state picture and a mask its hit picture.
struct BubbleLook {
  std::array<int, 2> specialBubbleNumber{-1, -1};
  int specialCount = -1;
  int colorNum_0 = -1;
  int colorNum_1 = -1;
  bool blackHoleShown = false;
};

/// Shared picture slots of falling and collect bubbles.
struct BubblePictures {
  engine::SpriteRenderer* cellSpriteRenderer_0 = nullptr;
  engine::SpriteRenderer* cellSpriteRenderer_1 = nullptr;
  engine::SpriteRenderer* SpecialCellSpriteRenderer_0 = nullptr;
  engine::SpriteRenderer* SpecialCellSpriteRenderer_1 = nullptr;
  engine::SpriteRenderer* counterSprite = nullptr;
  engine::Node* blackHole = nullptr;
  /// The black-hole node holds the resources' animation (built on first show).
  bool blackHoleBuilt = false;

  /// Adds the five slots (and a hidden black-hole node) under node.
  void Build(engine::Node& node);
  /// Shows look by the off-board rule; colour pictures at full white; a shown black hole gets
  /// its animation on first need.
  void Show(const BubbleLook& look, const ResourceManager& resources);
};

/// A bubble leaves the board: the bomb gauge is charged for it, or emptied once the level is
/// cleared. The falling and collect bubbles that follow only show it.
void CollectDroppedBubble(const LevelHost& host, Shooter& shooter);

/// A falling bubble only shows what the rules already paid: a dropped bubble's points are
/// scored when it leaves the board, a remaining shot's when it is fired.
class DropBubbleControl : public engine::Component {
 public:
  enum DropType { kNone = -1, kDropped = 0, kRemainShot = 1, kBlackHole = 2 };

  std::array<int, 2> specialBubbleNumber{-1, -1};
  int specialCount = -1;
  int colorNum_0 = -1;
  int colorNum_1 = -1;
  int dropType = kNone;
  float bounceSpeed = 8;
  engine::CircleCollider* circleCollider2D = nullptr;
  engine::Rigidbody* rigidbody2D = nullptr;
  BubblePictures pictures;
  engine::Color removeColorValue{0, 0, 0, 0.1f};
  float removeDelay = 1;
  float endRemoveDelay = 0.8f;
  /// The shot was an item: its picture shows while a black hole swallows it (-1 none).
  int itemPicture = -1;

  // The managers, from the bubble's pool (Link).
  LevelHost* gameManager = nullptr;
  PoolManager* poolManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  CellManager* cellManager = nullptr;
  AudioManager* audioManager = nullptr;
  Shooter* bubbleShooter = nullptr;

  /// Builds the node content: pictures, a dynamic body on layer "DropBubble" and its circle.
  static DropBubbleControl& Create(engine::Node& node);
  /// Takes the manager links from the pool's context.
  void Link(const BoardContext& links);
  /// Sets the look and kind and switches the bubble on at the world position.
  void Launch(engine::Vec2 worldPosition, const BubbleLook& look, int type);
  BubbleLook Look() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  // Phases of DropRemoveRoutine, EndRemoveRoutine and BlackHoleInsertRoutine.
  void DropRemoveRoutine();
  void EndRemoveRoutine();
  void BlackHoleInsertRoutine();
  void Finish();
  engine::Color TextColor() const;

  float elapsed_ = 0;
  int frame_ = 0;
  bool fading_ = false;
  engine::Vec2 moveDir_{};
};

class CollectBubbleControl : public engine::Component {
 public:
  std::array<int, 2> specialBubbleNumber{-1, -1};
  int specialCount = -1;
  int colorNum_0 = -1;
  int colorNum_1 = -1;
  engine::Vec2 moveDir{};
  BubblePictures pictures;
  /// The collector; its world position is where the bubble flies.
  engine::Node* bubbleCollecterTransfrom = nullptr;
  float moveSpeed = 8;  // units per frame

  // The managers, from the bubble's pool (Link).
  LevelHost* gameManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  Shooter* bubbleShooter = nullptr;

  static CollectBubbleControl& Create(engine::Node& node);
  /// Takes the manager links from the pool's context.
  void Link(const BoardContext& links);
  /// Sets the look and switches the bubble on at the world position.
  void Launch(engine::Vec2 worldPosition, const BubbleLook& look);

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
