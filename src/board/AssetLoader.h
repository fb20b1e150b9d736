#pragma once
// Instantiates the assets listed under a label in the background, one request at a time
// spread over frames, and hands each instance over as it arrives. There are no asset files:
// whoever owns a label registers the asset builders behind it (the board its blocks of cells).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace game {

class AssetLoader {
 public:
  /// Pause between two instantiation requests.
  enum class AwaitMode { Fast, Slow };
  static constexpr float kFastAwait = 0.05f;
  static constexpr float kSlowAwait = 0.1f;

  /// Builds one asset's content on a fresh node.
  using Asset = std::function<void(engine::Node&)>;
  /// Receives an arrived instance, already parented and placed.
  using FinishCallback = std::function<void(engine::Node&)>;

  /// The loader's routines run on host and stop with it; instances wait under its node.
  explicit AssetLoader(engine::Component& host);
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  bool isLoading = false;
  bool isDone = false;
  int completeCount = 0;
  float progress = 0;
  AwaitMode awaitMode = AwaitMode::Fast;
  /// Waits the await-mode delay (real time) before each request; off, all come at once.
  bool useInternalPause = true;
  /// Set while the program quits: arriving instances are released and no callback runs.
  bool isQuitting = false;
  /// Set (tests): instances are held until the last is made, then arrive in an order shuffled
  /// with this seed.
  std::optional<uint32_t> shuffleSeed;

  /// Registers (or replaces) the assets behind a label, in list order.
  void SetLabel(const std::string& label, std::vector<Asset> assets);
  /// Number of assets under the label (0 when unknown).
  int AssetCount(const std::string& label) const;
  /// Starts instantiating every asset of the label; each arrival is parented to parent at
  /// localPosition and localScale, then given to finishCallback. An unknown or empty label is
  /// a logged error, loads nothing and ends done. A load still running is dropped first.
  void LoadAssetLabel(const std::string& assetLabel, engine::Node& parent,
                      engine::Vec2 localPosition = {}, engine::Vec2 localScale = {1, 1},
                      FinishCallback finishCallback = {});
  /// The pause used from the next request on.
  void SetAwaitMode(AwaitMode mode);
  /// Destroys every object the loader made that still exists and drops pending requests.
  void Release();
  /// Share of the current load's instances arrived (1 when done, 0 before any load).
  float GetProgress() const { return progress; }
  /// The objects made so far that still exist, in arrival order.
  const std::vector<engine::Node*>& Objects() const { return lists_->objects; }

 private:
  struct Request {
    std::string label;
    engine::Node* parent;
    engine::Vec2 localPosition, localScale;
    FinishCallback finishCallback;
  };

  engine::Routine Co_Instantiate(Request request, std::vector<Asset> assets);
  void Arrive(engine::Node& instance, const Request& request, int total);
  /// Stops the running load and destroys its instances not yet arrived.
  void DropPending();
  engine::Node& Pending();

  engine::Component& host_;
  std::map<std::string, std::vector<Asset>, std::less<>> labels_;
  // Made instances, waiting (held) or arrived (objects). Shared with a marker on each
  // instance, which takes it off both lists when it is destroyed, whoever destroys it.
  struct Lists {
    std::vector<engine::Node*> held, objects;
  };
  std::shared_ptr<Lists> lists_;
  engine::RoutineHandle loading_;
  engine::Node* pending_ = nullptr;  // switched off: instances made but not yet arrived
};

}  // namespace game
