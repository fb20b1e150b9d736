// Entry point of every test program: headless SDL drivers unless the caller chose others,
// so no test opens a window or needs a sound card; a failed check throws, so it fails the test
// that broke it and the rest of the program still runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/Assert.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SetAssertHandler([](const engine::AssertFailure& failure) {
    throw std::logic_error(engine::Describe(failure));
  });
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
