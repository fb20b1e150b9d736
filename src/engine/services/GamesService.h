#pragma once
// The games service: sign-in of the local player and achievements.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GamesService {
 public:
  using Done = std::function<void(bool ok)>;

  virtual ~GamesService() = default;
  /// Signs the local player in; done(true) once signed in, done(false) when it failed.
  virtual void SignIn(Done done) = 0;
  virtual bool IsSignedIn() const = 0;
  /// Reports progress (0..100 percent) on the achievement; done(false) when not signed in.
  virtual void ReportAchievement(std::string_view id, double percent, Done done = {}) = 0;
};

/// Desktops have no games service: sign-in fails quietly and reports go nowhere.
class DesktopGamesService final : public GamesService {
 public:
  void SignIn(Done done) override;
  bool IsSignedIn() const override { return false; }
  void ReportAchievement(std::string_view id, double percent, Done done = {}) override;
};

/// Signs in unless told otherwise and records every report, signed in or not.
class TestGamesService final : public GamesService {
 public:
  struct Report {
    std::string id;
    double percent;
  };

  void SignIn(Done done) override;
  bool IsSignedIn() const override { return signedIn; }
  void ReportAchievement(std::string_view id, double percent, Done done = {}) override;

  bool signInSucceeds = true;
  bool signedIn = false;
  int signIns = 0;
  std::vector<Report> reports;
};

}  // namespace engine
