#pragma once
// The saved game in a file of its own beside the preferences, replaced the
// preference store's way: a temporary file, flushed, renamed over the old.

#include <functional>
#include <string>

#include "platform/SaveStore.h"

namespace velmora {

class FileSaveStore : public SaveStore {
 public:
  using LogFn = std::function<void(const std::string&)>;
  FileSaveStore(std::string path, LogFn log);

  std::optional<std::string> Load() override;
  void Save(std::string_view text) override;
  void Clear() override;
  // Copies the file to "<file>.corrupt-<time>" and removes it.
  void SetAside(const std::string& why) override;

  const std::string& Path() const { return path_; }
  // "saved-game.txt" in the folder of the preference file.
  static std::string BesidePrefs(const std::string& prefsPath);

 private:
  void Log(const std::string& line) const;
  std::string path_;
  LogFn log_;
  std::string lastError_;  // the last failure logged, so a repeat stays quiet
};

class MemorySaveStore : public SaveStore {
 public:
  std::optional<std::string> Load() override { return text_; }
  void Save(std::string_view text) override { text_ = std::string(text); }
  void Clear() override { text_.reset(); }
  void SetAside(const std::string&) override { text_.reset(); }

 private:
  std::optional<std::string> text_;
};

}  // namespace velmora
