#pragma once
// Outline helpers for the card art: moving, joining and cutting filled shapes.

#include "platform/Affine.h"
#include "scene/Suits.h"

namespace velmora::cardart {

// Every point of shape mapped through m.
Shape Transformed(const Shape& shape, const Affine& m);

// Appends the contours of more to shape.
void Append(Shape& shape, const Shape& more);

// The contours with their winding reversed: inside another figure of the same
// fill they cut a hole.
Shape Reversed(Shape shape);

// A rounded rectangle as one contour.
Shape RoundRect(float x, float y, float w, float h, float radius);

// The band between a rounded rectangle and the one inset `thickness` inside
// it, as one fill.
Shape RoundRectRing(float x, float y, float w, float h, float radius, float thickness);

// Every contour wound the same way (positive area in picture units), with
// points that all but repeat their neighbour dropped: a stroke turning on a
// vanishing segment could otherwise sprout a spike.
Shape Normalized(Shape shape);

// A circle and an ellipse as one contour each.
Shape Circle(Vec2 centre, float r);
Shape Ellipse(Vec2 centre, float rx, float ry);

}  // namespace velmora::cardart
