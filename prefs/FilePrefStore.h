#pragma once
// The desktop preference store: one small text file, rewritten atomically on
// every change, so a crash never loses a stored value nor leaves half a file.
//
// Format: the header line "# velmora preferences v1", then one "key=value"
// line per key, sorted by key, each ending in a newline.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/PrefStore.h"

namespace velmora {

class FilePrefStore : public PrefStore {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // Loads path (a link is followed, and stays a link: the file it names is
  // the one rewritten). A missing file is an empty store. Lines that cannot
  // be read are dropped and every other value kept; a copy of the original
  // file is set aside first and one line naming the lines dropped, and why,
  // goes to log. Anything at path but a regular file (a directory, device,
  // FIFO, ...), a file that cannot be read, or one of which no copy can be
  // made, is left as it is: one line says so and the store keeps its values
  // in memory only. Temporary files of writers killed mid-write are removed
  // once they are a minute old.
  FilePrefStore(std::string path, LogFn log);

  int32_t GetInt(const std::string& key, int32_t defaultValue) const override;
  using PrefStore::GetInt;
  bool HasKey(const std::string& key) const override;
  // A changed value is written through at once; an unchanged one writes
  // nothing. A failed write is logged and the value is still kept in memory.
  // A key that is not IsStorableKey is refused with a line to log.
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
  // Puts value in memory; false when the key already held it or is refused.
  bool Change(const std::string& key, int32_t value);
  // Creates "<file>.corrupt-<time>" holding contents; gives its path, or ""
  // with error set.
  std::string CopyAside(std::string_view contents, std::string& error) const;
  void KeepInMemory(const std::string& reason);
  void Log(const std::string& line) const;
  void WriteFile();
  void ReportWrite(const std::string& error);

  std::string path_;
  LogFn log_;
  std::map<std::string, int32_t, std::less<>> values_;
  std::string buffer_;          // reused text of the file, to spare allocations
  std::string lastWriteError_;  // the last write failure logged, so a repeat stays quiet
  bool unwritten_ = false;      // SetIntLater changed a value the file lacks
  bool memoryOnly_ = false;     // the path holds what must not be replaced
};

}  // namespace velmora
