#include "demo/DemoTypes.h"

#include "demo/ClickCounter.h"
#include "demo/Orbiter.h"
#include "demo/Pulse.h"
#include "engine/core/data/Registry.h"

namespace demo {

void RegisterDemoTypes() {
  engine::Registry::Get()
      .Component<Orbiter>("Orbiter")
      .Field("Radius", &Orbiter::Radius)
      .Field("DegreesPerSecond", &Orbiter::DegreesPerSecond);
  engine::Registry::Get()
      .Component<ClickCounter>("ClickCounter")
      .Field("Label", &ClickCounter::Label)
      .Operation("Count", &ClickCounter::Count);
  engine::Registry::Get().Component<Pulse>("Pulse").Field("Scale", &Pulse::Scale).Field("Period", &Pulse::Period);
}

}  // namespace demo
