/*
 * Keeps a running click total, logs each counted click and rewrites the label, which may be unset.
 */
#include "demo/ClickCounter.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace demo {

void ClickCounter::Start() { Show(); }

void ClickCounter::Count() {
  clicks_++;
  engine::Log::Info("ClickCounter: click {}", clicks_);
  Show();
}

void ClickCounter::Show() {
  if (Label) Label->text = fmt::format("Pulsaciones: {}", clicks_);
}

}  // namespace demo
