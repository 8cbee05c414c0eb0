#pragma once
// Pictures as SVG documents: the same vector drawing the rasterizer paints,
// for a scalable file such as the desktop icon.

#include <string>

#include "platform/Picture.h"

namespace velmora {

// The picture as a standalone SVG 1.1 document of its natural size. Fills
// keep the non-zero rule, gradients their ends (pads beyond them, as the
// rasterizer clamps), blurs become Gaussian filters of the same deviation,
// and strokes round joins. Text is written as SVG text in a sans-serif face.
std::string PictureToSvg(const Picture& picture);

}  // namespace velmora
