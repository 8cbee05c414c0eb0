#pragma once
// The four suit symbols as filled outlines. Each is flattened once, finely
// enough for a card shown many times its natural size, and then only copied
// and moved.

#include <vector>

#include "platform/Picture.h"

namespace velmora {

// A filled figure: outlines wound the same way, so the non-zero fill unites them.
using Shape = std::vector<Contour>;

// Suit groups in card-index order: index k shows suit k / 13.
enum class Suit { Club = 0, Spade = 1, Diamond = 2, Heart = 3 };

// The suit of card index k (0..51).
inline Suit SuitOfIndex(int k) { return static_cast<Suit>(k / 13); }
// Hearts and diamonds.
inline bool IsRedSuit(Suit s) { return s == Suit::Diamond || s == Suit::Heart; }

// The symbol of a suit, one unit tall, centred on the origin (y down, point of
// a heart at the bottom).
const Shape& UnitSuit(Suit suit);

// Width of the suit symbol for a height of one unit.
float SuitAspect(Suit suit);

// The symbol `height` units tall centred on `centre`; upside down turns it half
// a turn about its centre, as the pips of a card's lower half are drawn.
Shape PlaceSuit(Suit suit, Vec2 centre, float height, bool upsideDown = false);

}  // namespace velmora
