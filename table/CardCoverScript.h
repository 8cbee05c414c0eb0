#pragma once
// Shows which pyramid cards are covered: each frame a face-up pyramid card
// with a blocker still in place wears its face set's cover (only its corner
// shows, a little dimmed), and every other card wears none. Nothing changes
// on a frame where the table did not.

#include "platform/Component.h"

namespace velmora {

class CardImageManager;
class DeckManager;
class MasterScript;

class CardCoverScript : public Component {
 public:
  DeckManager* _deckManager = nullptr;
  MasterScript* _master = nullptr;
  CardImageManager* _cardImageManager = nullptr;

  void Update() override;
};

}  // namespace velmora
