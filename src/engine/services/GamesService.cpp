/*
 * Answers sign-in and achievement calls through done before returning: the desktop service with
 * false, the test one with its signedIn state.
 */
#include "engine/services/GamesService.h"

#include "engine/Log.h"

namespace engine {

void DesktopGamesService::SignIn(Done done) {
  log::Info("[GamesService] offline: no sign-in on this platform");
  if (done) done(false);
}

void DesktopGamesService::ReportAchievement(std::string_view, double, Done done) {
  if (done) done(false);
}

void TestGamesService::SignIn(Done done) {
  ++signIns;
  // A repeated sign-in that fails also signs the player out.
  signedIn = signInSucceeds;
  if (done) done(signedIn);
}

void TestGamesService::ReportAchievement(std::string_view id, double percent, Done done) {
  reports.push_back({std::string(id), percent});
  if (done) done(signedIn);
}

}  // namespace engine
