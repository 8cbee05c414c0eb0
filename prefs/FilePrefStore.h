#pragma once
// The desktop preference store: one small text file, rewritten atomically on
// every change, so a crash never loses a stored value nor leaves half a file.
//
// Format: the header line "# velmora preferences v1", then one "key=value"
// line per key, sorted by key, each ending in a newline.

#include <functional>
#include <map>
#include <string>

#include "platform/PrefStore.h"

namespace velmora {

class FilePrefStore : public PrefStore {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // Loads path. A missing file is an empty store. An unreadable or corrupt
  // file is renamed aside (never overwriting another file), one line naming it
  // and the reason goes to log, and the store starts empty.
  FilePrefStore(std::string path, LogFn log);

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  using PrefStore::GetInt;
  bool HasKey(const std::string& key) const override;
  // A changed value is written through at once; an unchanged one writes
  // nothing. A failed write is logged and the value is still kept in memory.
  void SetInt(const std::string& key, int32_t value) override;
  void SetIntLater(const std::string& key, int32_t value) override;
  void Flush() override;
  // Flushes.
  ~FilePrefStore() override;
  FilePrefStore(const FilePrefStore&) = delete;
  FilePrefStore& operator=(const FilePrefStore&) = delete;
  std::vector<std::pair<std::string, int32_t>> Entries() const override;

  const std::string& Path() const { return path_; }

  // $XDG_DATA_HOME/velmora/prefs.txt, or ~/.local/share/velmora/prefs.txt when
  // XDG_DATA_HOME is unset, empty or not absolute.
  static std::string DefaultPath();

 private:
  void Load();
  // Puts value in memory; false when the key already held it.
  bool Change(const std::string& key, int32_t value);
  void SetAside(const std::string& reason);
  void WriteFile();
  void ReportWrite(const std::string& error);

  std::string path_;
  LogFn log_;
  std::map<std::string, int32_t, std::less<>> values_;
  std::string buffer_;          // reused text of the file, to spare allocations
  std::string lastWriteError_;  // the last write failure logged, so a repeat stays quiet
  bool unwritten_ = false;      // SetIntLater changed a value the file lacks
};

}  // namespace velmora
