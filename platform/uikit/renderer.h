#pragma once
// Draws UI trees to a picture, so that any screen can be looked at. Canvases go by sort order,
// children after their parents; images (sprites tinted and alpha-blended, cut by their fill),
// raw images, texts (rich-text colours and bold), lines, shadows and outlines; canvas-group
// alpha multiplies down the tree; masks clip; inactive objects, disabled graphics and mask
// graphics that are hidden are left out. World coordinates are screen pixels, scaled to the
// picture's size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/raster_surface.h"

namespace uikit {

class Canvas;

// `root` null draws every canvas. The background defaults to opaque black.
RasterSurface RenderSurface(const engine::GameObject* root, int width, int height,
                            Color background = Color::black());
// PNG bytes of the picture (empty for a size of zero or less).
std::vector<std::uint8_t> Render(const engine::GameObject* root, int width, int height);
std::vector<std::uint8_t> Render(const Canvas* canvas, int width, int height);
// Every canvas: the whole screen.
std::vector<std::uint8_t> RenderScreen(int width, int height);
bool RenderToFile(const engine::GameObject* root, int width, int height, const std::string& path,
                  std::string* error = nullptr);

}  // namespace uikit
