#pragma once
// Sets the game's speed while its object shows: a full-screen notice that must run at normal
// speed over a paused level, for instance.

#include "engine/Component.h"

namespace game {

class SetTimeScale : public engine::Component {
 public:
  bool setOnShow = true;
  float timeScaleOnShow = 1;
  bool setOnHide = false;
  float timeScaleOnHide = 1;

 protected:
  /// Showing: the time scale to timeScaleOnShow (when setOnShow), every level popup hidden.
  void OnEnable() override;
  /// Hiding: the time scale to timeScaleOnHide (when setOnHide), logged.
  void OnDisable() override;
};

}  // namespace game
