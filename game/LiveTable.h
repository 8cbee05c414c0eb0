#pragma once
// The table on the screen as the rules core's plain values: what the rules
// checks of a tap or a drop, the hint's solver, the focus ring ("which cards
// are free") and a saved game all read.

#include "game/rules/Table.h"

namespace velmora {

class Card;
class DeckManager;
class GameScript;
class MasterScript;

// Fills t with the live table, reusing its storage, so that a caller reading
// it every frame allocates nothing. Cards are named by their deck card index
// (Card::imageSeq); one the scene cannot name (no card at that index) reads
// as -1, and a slot without its record as empty. The waste's top is kept
// within the list. The removal history stays empty (the game keeps its own
// undo snapshots). Without a master or a deck there are no slots or list.
void ReadLiveTable(const MasterScript* master, const GameScript& game, rules::Table& t);
rules::Table LiveTable(const MasterScript* master, const GameScript& game);

// The card object at a place of the live table (a slot still holding its
// card, or the waste's top), or null.
Card* CardAtLivePlace(const MasterScript& master, const DeckManager& deck, const GameScript& game, int place);

}  // namespace velmora
