#pragma once
// The area covered by stroking outlines, as outlines to fill.

#include <vector>

#include "platform/Picture.h"

namespace velmora::raster {

// Outlines whose non-zero fill is the stroke of each contour taken as a closed
// outline, `width` wide, with round joins. Usually two offset outlines per
// contour; where the stroke is too wide for a tight turn (and for a line of
// two points), one quad per segment plus a round wedge at each corner, all
// wound the same way so that they unite. A contour that is a single point gives a round dot. Arcs keep
// within `tolerance` of the true circle (same units as the contours).
std::vector<Contour> StrokeOutlines(const std::vector<Contour>& contours, float width, float tolerance);
// The same outlines into out, reusing the storage of the contours already
// there (those past the last outline are dropped).
void StrokeOutlines(const std::vector<Contour>& contours, float width, float tolerance, std::vector<Contour>& out);

// Frees the working vectors StrokeOutlines keeps on this thread.
void ReleaseStrokeScratch();

}  // namespace velmora::raster
