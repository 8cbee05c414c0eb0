#pragma once
// The win, celebrated over the cleared table: a golden light blooms where the
// apex stood, the aces and kings burst out of it and fall away, and the score
// counts up. It lasts the win's wait; a tap anywhere skips it, and the game
// then moves on at once. Its fanfare follows the sound setting.

#include <vector>

#include "platform/Component.h"

namespace velmora {

class CardImageManager;
class GameScript;
class Image;
class Node;
class SoundManagerScript;
class Text;

class WinCelebrationScript : public Component {
 public:
  Image* light = nullptr;
  std::vector<Image*> cards;
  Text* scoreText = nullptr;
  Node* apex = nullptr;  // the apex's slot, where it all starts
  GameScript* _game = nullptr;
  CardImageManager* _cardImageManager = nullptr;
  SoundManagerScript* _sound = nullptr;

  // Shows the celebration from its start.
  void Play();
  // The player's tap: it ends now.
  void Skip();
  bool Skipped() const { return skipped_; }

 private:
  Sequence Run();
  void Launch();
  void Drop();
  void Frame(double t);
  bool skipped_ = false;
};

}  // namespace velmora
