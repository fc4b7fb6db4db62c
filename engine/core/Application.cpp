/*
 * Keeps one process-wide headless flag, true until SetHeadless changes it, and forwards quit
 * requests to the current World.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine::Application {
namespace {
bool g_headless = true;
}

void Quit() { World::Current().RequestQuit(); }
bool isHeadless() { return g_headless; }
void SetHeadless(bool headless) { g_headless = headless; }

}  // namespace engine::Application
