/*
 * Loads run as a single coroutine on the host component, which builds each instance under a
 * switched-off waiting node and then moves it to the requested parent. An instance is in the held
 * list from its making to its arrival and in the objects list afterwards. A marker component on
 * the instance shares those lists and removes it from them on destruction. Starting a load or
 * releasing the loader first stops the coroutine, so nothing joins the lists while they are
 * emptied.
 */
#include "board/AssetLoader.h"

#include <utility>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"

namespace game {

namespace {

// Takes its instance off the loader's lists when the instance goes, whoever destroys it (a
// rebuild, the scene), so the lists never hold a dead node.
template <class Lists>
class LoadedObject : public engine::Component {
 public:
  explicit LoadedObject(std::shared_ptr<Lists> lists) : lists_(std::move(lists)) {}

 protected:
  void OnDestroy() override {
    std::erase(lists_->held, &node());
    std::erase(lists_->objects, &node());
  }

 private:
  // Shared ownership, because an instance can outlive the loader and its OnDestroy still needs
  // lists to edit.
  std::shared_ptr<Lists> lists_;
};

}  // namespace

AssetLoader::AssetLoader(engine::Component& host)
    : host_(host), lists_(std::make_shared<Lists>()) {}

void AssetLoader::SetLabel(const std::string& label, std::vector<Asset> assets) {
  labels_[label] = std::move(assets);
}

int AssetLoader::AssetCount(const std::string& label) const {
  auto it = labels_.find(label);
  return it == labels_.end() ? 0 : static_cast<int>(it->second.size());
}

void AssetLoader::SetAwaitMode(AwaitMode mode) {
  awaitMode = mode;
}

engine::Node& AssetLoader::Pending() {
  if (!pending_) {
    pending_ = &host_.node().AddChild("AssetLoader_Pending");
    pending_->SetActive(false);
  }
  return *pending_;
}

void AssetLoader::LoadAssetLabel(const std::string& assetLabel, engine::Node& parent,
                                 engine::Vec2 localPosition, engine::Vec2 localScale,
                                 FinishCallback finishCallback) {
  // Must come first: the old coroutine would otherwise go on changing the counters reset below.
  DropPending();
  isDone = false;
  isLoading = true;
  completeCount = 0;
  progress = 0;
  auto it = labels_.find(assetLabel);
  if (it == labels_.end() || it->second.empty()) {
    engine::log::Error("AssetLoader: no assets under label \"{}\"", assetLabel);
    isLoading = false;
    isDone = true;
    progress = 1;
    return;
  }
  Request request{assetLabel, &parent, localPosition, localScale, std::move(finishCallback)};
  // The coroutine gets its own copy of the assets, so SetLabel during a load changes only later
  // loads.
  loading_ = host_.StartCoroutine(Co_Instantiate(std::move(request), it->second),
                                  "AssetLoader.Co_Instantiate");
}

engine::Routine AssetLoader::Co_Instantiate(Request request, std::vector<Asset> assets) {
  const int total = static_cast<int>(assets.size());
  for (int i = 0; i < total; ++i) {
    if (useInternalPause)
      co_await engine::WaitRealSeconds{awaitMode == AwaitMode::Fast ? kFastAwait : kSlowAwait};
    engine::Node& instance = Pending().AddChild(request.label + "_" + std::to_string(i));
    instance.AddComponent<LoadedObject<Lists>>(lists_);
    lists_->held.push_back(&instance);
    assets[i](instance);
    if (!shuffleSeed) Arrive(instance, request, total);
  }
  if (!shuffleSeed) co_return;
  // A copy, since Arrive erases from the shared list while this loop runs.
  std::vector<engine::Node*> held = lists_->held;
  engine::Random order(*shuffleSeed);
  for (int i = total - 1; i > 0; --i) std::swap(held[i], held[order.Range(0, i + 1)]);
  for (engine::Node* instance : held) Arrive(*instance, request, total);
}

void AssetLoader::Arrive(engine::Node& instance, const Request& request, int total) {
  std::erase(lists_->held, &instance);
  // A quitting arrival is destroyed uncounted, so it never completes the load.
  if (isQuitting) {
    instance.Destroy();
    return;
  }
  lists_->objects.push_back(&instance);
  ++completeCount;
  // The counters are settled before the callback, which therefore sees its own instance included:
  // the third of four arrives at 0.75.
  isDone = completeCount == total;
  progress = isDone ? 1.f : static_cast<float>(completeCount) / static_cast<float>(total);
  if (isDone) isLoading = false;
  instance.SetParent(*request.parent);
  instance.SetLocalPosition(request.localPosition);
  instance.SetLocalScale(request.localScale);
  if (request.finishCallback) request.finishCallback(instance);
}

void AssetLoader::DropPending() {
  host_.StopCoroutine(loading_);
  // The list is emptied before the loop because destroying an instance makes its marker erase from
  // that same list.
  for (engine::Node* instance : std::exchange(lists_->held, {})) instance->Destroy();
}

void AssetLoader::Release() {
  DropPending();
  for (engine::Node* object : std::exchange(lists_->objects, {})) object->Destroy();
  isLoading = false;
}

}  // namespace game
