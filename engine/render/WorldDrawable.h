// Something other than a sprite renderer that draws in world space (particle systems, for one).
// It registers with the RenderSystem while enabled and is drawn by every camera whose culling
// mask holds its layer, placed among the sprite renderers by sorting layer, then sorting order;
// on equal keys it draws after the sprites.
#pragma once

namespace engine {

class Renderer2D;
struct View2D;

class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  // The object layer (0..31) that cameras' culling masks are tested against.
  virtual int CullingLayer() const = 0;
  virtual int SortingLayerIndex() = 0;
  virtual int SortingOrder() const = 0;
  virtual void Draw(Renderer2D& renderer, const View2D& view) = 0;
};

}  // namespace engine
