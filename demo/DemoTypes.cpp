#include "demo/DemoTypes.h"

#include "demo/Orbiter.h"
#include "engine/core/data/Registry.h"

namespace demo {

void RegisterDemoTypes() {
  engine::Registry::Get()
      .Component<Orbiter>("Orbiter")
      .Field("Radius", &Orbiter::Radius)
      .Field("DegreesPerSecond", &Orbiter::DegreesPerSecond);
}

}  // namespace demo
