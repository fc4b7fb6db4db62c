// What behaviours may ask of the application: quit, and whether it runs without a window.
#pragma once

namespace engine::Application {

// Quits at the end of the current frame through the quit path (pause, quit, destroy everything).
void Quit();
bool isHeadless();
void SetHeadless(bool headless);

}  // namespace engine::Application
