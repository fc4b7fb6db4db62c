/*
 * Pairs the names used in data with member pointers of the demo behaviours, so that their public
 * fields can be filled in by name.
 */
#include "demo/DemoTypes.h"

#include "demo/ClickCounter.h"
#include "demo/Orbiter.h"
#include "demo/Pulse.h"
#include "demo/ShuttlePlatform.h"
#include "demo/Steering.h"
#include "engine/core/data/Registry.h"

namespace demo {

void RegisterDemoTypes(engine::Registry& r) {
  r.Component<Orbiter>("Orbiter")
      .Field("Radius", &Orbiter::Radius)
      .Field("DegreesPerSecond", &Orbiter::DegreesPerSecond);
  // Count is the one operation registered here; Show is private and runs through it.
  r.Component<ClickCounter>("ClickCounter")
      .Field("Label", &ClickCounter::Label)
      .Operation("Count", &ClickCounter::Count);
  r.Component<Pulse>("Pulse").Field("Scale", &Pulse::Scale).Field("Period", &Pulse::Period);
  r.Component<ShuttlePlatform>("ShuttlePlatform")
      .Field("From", &ShuttlePlatform::From)
      .Field("To", &ShuttlePlatform::To)
      .Field("Speed", &ShuttlePlatform::Speed);
  // The mover is not a field: Start looks it up on the same object.
  r.Component<Steering>("Steering")
      .Field("Speed", &Steering::Speed)
      .Field("LedgeX", &Steering::LedgeX)
      .Field("BoardingX", &Steering::BoardingX)
      .Field("Shuttle", &Steering::Shuttle);
}

}  // namespace demo
