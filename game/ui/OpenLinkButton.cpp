#include "game/ui/OpenLinkButton.h"

#include "engine/core/Application.h"
#include "engine/core/data/Registry.h"
#include "engine/platform/Links.h"

namespace game {

void OpenLinkButton::Register(engine::Registry& registry) {
  registry.Component<OpenLinkButton>("OpenLinkButton")
      .Field("url", &OpenLinkButton::url)
      .Operation("OnClickButton", &OpenLinkButton::OnClickButton);
}

void OpenLinkButton::OnClickButton() { engine::OpenLink(url, engine::Application::isHeadless()); }

}  // namespace game
