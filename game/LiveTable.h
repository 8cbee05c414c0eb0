#pragma once
// The table on the screen as the rules core's plain values: what the focus
// ring asks "which cards are free" of, and what a saved game keeps.

#include "game/rules/Table.h"

namespace velmora {

class Card;
class DeckManager;
class GameScript;
class MasterScript;

// Cards are named by their deck card index (Card::imageSeq); the removal
// history stays empty (the game keeps its own undo snapshots).
rules::Table LiveTable(const MasterScript& master, const DeckManager& deck, const GameScript& game);

// The card object at a place of the live table (a slot still holding its
// card, or the waste's top), or null.
Card* CardAtLivePlace(const MasterScript& master, const DeckManager& deck, const GameScript& game, int place);

}  // namespace velmora
