/*
 * Hands the stored url and the engine's headless flag to the link opener.
 */
#include "game/ui/OpenLinkButton.h"

#include "engine/core/Application.h"
#include "engine/platform/Links.h"

namespace game {

void OpenLinkButton::OnClickButton() { engine::OpenLink(url, engine::Application::isHeadless()); }

}  // namespace game
