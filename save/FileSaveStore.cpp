/*
 * Keeps one text at one path through the shared file helpers and never looks into its format.
 * Failures to read, replace or remove the file go to the log, not to the caller. The constructor
 * only stores the path, so the disk is first touched by a later call.
 */
#include "save/FileSaveStore.h"

#include <unistd.h>

#include <cerrno>

#include "platform/files/SafeFile.h"

namespace velmora {

namespace {
constexpr std::size_t kMaxSaveSize = 1 << 20;  // far above any real save; guards against junk
}

FileSaveStore::FileSaveStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {}

std::string FileSaveStore::BesidePrefs(const std::string& prefsPath) {
  return files::ParentDir(prefsPath) + "/saved-game.txt";
}

void FileSaveStore::Log(const std::string& line) const {
  if (log_) log_("save: " + line);
}

std::optional<std::string> FileSaveStore::Load() {
  files::ReadResult read = files::ReadRegular(path_, kMaxSaveSize);
  if (!read.error.empty()) Log(path_ + " " + read.error + "; no saved game is offered");
  if (read.tooLarge) {
    SetAside("it is far larger than a saved game");
    return std::nullopt;
  }
  return read.contents;
}

void FileSaveStore::Save(std::string_view text) {
  const std::string error = files::Replace(path_, text, true);
  if (!error.empty() && error != lastError_) Log(error + "; the game goes on without saving");
  // Kept on success too, as "": a failure repeated in a row is logged once, but the same one after
  // a good save is logged again.
  lastError_ = error;
}

void FileSaveStore::Clear() {
  // A file already gone is what the caller wanted, so ENOENT stays quiet.
  if (unlink(path_.c_str()) != 0 && errno != ENOENT) Log(path_ + " cannot be removed");
}

void FileSaveStore::SetAside(const std::string& why) {
  files::ReadResult read = files::ReadRegular(path_, kMaxSaveSize);
  std::string error;
  // The contents are read and copied before Clear, which removes their source.
  const std::string copy = read.contents ? files::CopyAside(path_, *read.contents, error) : "";
  Clear();
  Log(path_ + " " + why + "; it is set aside" + (copy.empty() ? "" : " as " + copy) +
      " and the game starts without it");
}

}  // namespace velmora
