/*
 * Combines a graphic's colour with its inherited tint and alpha, without clamping.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/detail/UiElementState.h"

namespace engine {

Color Graphic::DrawColor(const UiElementState& state) const {
  Color c = color * state.tint;
  c.a *= state.alpha;
  return c;
}

}  // namespace engine
