#pragma once
// Where the game in progress is kept between runs: one small text, replaced
// whole at each save. The desktop keeps it in a file beside the preferences;
// a headless run without a preference file keeps it in memory.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class SaveStore {
 public:
  virtual ~SaveStore() = default;
  // The saved text, or nothing when no game is saved.
  virtual std::optional<std::string> Load() = 0;
  // Replaces the saved text whole (atomically where it is a file).
  virtual void Save(std::string_view text) = 0;
  // Forgets the saved game (a game won or given up leaves none).
  virtual void Clear() = 0;
  // Moves a saved text that cannot be used out of the way, keeping a copy
  // for whoever wants to look at it, and logs why.
  virtual void SetAside(const std::string& why) = 0;
};

}  // namespace velmora
