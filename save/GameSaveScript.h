#pragma once
// Keeps the game in progress across runs. After every change of the table
// (a move, a draw, an undo, a shuffle, a row bonus, a score tick) it saves
// the game through the engine's save store, and also on pause and on quit
// (SaveNow); a won game leaves no save. On the home screen it shows
// ContinueBtn beside PlayBtn while a saved game can be continued; a saved
// text that cannot be (corrupt, another version) is set aside with a log
// line the first time it is read, and the home screen offers Play alone.

#include <optional>
#include <string>

#include "platform/Component.h"
#include "save/SavedGame.h"

namespace velmora {

class Node;
class SceneScript;

class GameSaveScript : public Component {
 public:
  SceneScript* scenes = nullptr;
  // The home screen's buttons: Play stands alone, or shares its row with Continue.
  Node* playBtn = nullptr;
  Node* continueBtn = nullptr;

  void Update() override;
  void OnApplicationPause(bool paused) override;

  // Saves the game now when there is one to save (the host calls it at quit).
  void SaveNow();
  // Whether a saved game can be continued (read and checked once).
  bool Saved();
  // Whether the home screen shows ContinueBtn.
  bool ContinueShown() const;
  // ContinueBtn: the table of the saved game comes back as it was.
  void Continue();

  // The game on the table as it would be saved, or nothing while there is
  // none to save (no deal yet, a deal or shuffle under way, a game won).
  std::optional<SavedGame> Capture() const;
  // The same into g, reusing its storage; false while there is none to save.
  bool CaptureInto(SavedGame& g) const;

 private:
  void Write(const SavedGame& game);
  void ShowHomeButtons();
  Sequence Restore(SavedGame game);
  void PutBack(const SavedGame& game);

  // The last game saved: compared each frame (but for its clock), so kept
  // as values rather than as its text.
  std::optional<SavedGame> lastSaved_;
  // The game on the table, read each frame into the same storage.
  SavedGame now_;
  std::optional<bool> saved_;  // unknown until first read
  std::optional<SavedGame> checked_;
  bool homeShown_ = false;
};

}  // namespace velmora
