#pragma once
// Haptic feedback. The game decides whether vibration is switched on; a service always acts.

namespace engine {

class Haptics {
 public:
  virtual ~Haptics() = default;
  /// A light impact.
  virtual void Light() = 0;
  /// A medium impact.
  virtual void Medium() = 0;
  /// The success pattern.
  virtual void Success() = 0;
};

/// Desktops have nothing to vibrate: every call is silent.
class DesktopHaptics final : public Haptics {
 public:
  void Light() override {}
  void Medium() override {}
  void Success() override {}
};

/// Counts each kind of feedback asked for.
class TestHaptics final : public Haptics {
 public:
  void Light() override { ++light; }
  void Medium() override { ++medium; }
  void Success() override { ++success; }

  int light = 0;
  int medium = 0;
  int success = 0;
};

}  // namespace engine
