// How background music changes from one clip to the next (see MusicPlayer for the volume curves).
#pragma once

namespace engine {

enum class MusicTransition {
  Immediate = 0,   // the new music starts at once
  LinearFade = 1,  // the old fades out, then the new one fades in from its beginning
  CrossFade = 2,   // the new one fades in on a second voice while the old fades out
};

}  // namespace engine
