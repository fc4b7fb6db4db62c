#include "app/Registration.h"

#include "engine/core/World.h"

namespace app {
namespace {

class HeadlessPlatform : public Platform {
 public:
  bool PumpEvents() override { return false; }
  int StepsThisFrame() override { return 1; }
  void EndDisplayFrame() override {}
};

}  // namespace

std::unique_ptr<Platform> MakePlatform(engine::World&, const Options&) { return std::make_unique<HeadlessPlatform>(); }

bool TakeScreenshot(engine::World&, const std::string&) { return false; }

}  // namespace app
