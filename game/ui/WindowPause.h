// The pause that the pause and quit windows hold on the game while they are open. Both act on the
// game manager of the loaded scenes only: in a scene without one (the menus) they leave the play
// state alone and make none.
#pragma once

namespace game::WindowPause {

// A pausing window starts to show.
void Begin();
// A pausing window has finished hiding: the game resumes once no window is left open.
void EndIfNoWindowLeft();

}  // namespace game::WindowPause
