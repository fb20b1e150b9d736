#pragma once
// Rewarded videos: the player watches a video in exchange for a reward. At most one video is
// loaded at a time; showing it uses it up.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Ads {
 public:
  using LoadedCallback = std::function<void(bool loaded, std::string_view error)>;

  virtual ~Ads() = default;
  /// Starts the service; onReady runs once videos can be loaded.
  virtual void Initialize(std::function<void()> onReady) = 0;
  /// Loads a video for the ad unit, replacing any loaded one; onLoaded gets the service's error
  /// text when it fails.
  virtual void LoadRewarded(std::string_view adUnit, LoadedCallback onLoaded) = 0;
  /// Whether a loaded video can be shown now.
  virtual bool IsReady() const = 0;
  /// Shows the loaded video: onEarned runs when the reward is granted (never for a video closed
  /// early), then onClosed. With no video ready nothing shows and only onClosed runs.
  virtual void ShowRewarded(std::string_view placement, std::function<void()> onEarned,
                            std::function<void()> onClosed) = 0;
};

/// Desktop videos are a stand-in the program presents in the game itself; without a presenter
/// every video is granted as soon as it is shown.
class DesktopAds final : public Ads {
 public:
  /// Presents the stand-in for the placement and calls done(earned) when it closes.
  using Presenter =
      std::function<void(std::string_view placement, std::function<void(bool earned)> done)>;

  explicit DesktopAds(Presenter presenter = {}) : presenter_(std::move(presenter)) {}
  void Initialize(std::function<void()> onReady) override;
  void LoadRewarded(std::string_view adUnit, LoadedCallback onLoaded) override;
  bool IsReady() const override { return loaded_; }
  void ShowRewarded(std::string_view placement, std::function<void()> onEarned,
                    std::function<void()> onClosed) override;

 private:
  Presenter presenter_;
  bool loaded_ = false;
};

/// Ready at once and grants every reward unless told otherwise; records what was shown.
class TestAds final : public Ads {
 public:
  void Initialize(std::function<void()> onReady) override;
  void LoadRewarded(std::string_view adUnit, LoadedCallback onLoaded) override;
  bool IsReady() const override { return ready; }
  void ShowRewarded(std::string_view placement, std::function<void()> onEarned,
                    std::function<void()> onClosed) override;

  bool ready = true;               // a video can be shown (a successful load sets it)
  bool grantsReward = true;        // false: every video is closed early
  std::string loadError;           // non-empty: loads fail with this text
  int loads = 0;                   // LoadRewarded calls
  std::vector<std::string> shown;  // placements of the videos shown
};

}  // namespace engine
