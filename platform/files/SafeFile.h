#pragma once
// Reading and replacing small files without trusting what stands at the path:
// only a regular file (or a symbolic link to one) is read or replaced; a
// directory, device node, FIFO or socket is refused with a reason. A link stays
// a link: the file it names is replaced, in that file's own folder. Every write
// goes to a temporary file of a unique name created exclusively beside the
// target, so two writers never share one and a link planted there is never
// followed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::files {

// The file a path stands for once symbolic links are followed.
struct Target {
  std::string path;     // the file to read or replace
  bool exists = false;  // false: nothing there yet (a missing file or a dangling link)
  std::string error;    // why the path cannot be used, to follow it ("is a directory, ..."), or ""
};
Target Resolve(const std::string& path);

struct ReadResult {
  std::optional<std::string> contents;  // absent when the file does not exist or cannot be read
  std::string error;                    // why not, to follow the path ("is a FIFO, ..."), or "" (also when missing)
  bool tooLarge = false;                // more than maxSize bytes
};
// Reads a regular file (through links) without ever blocking on a FIFO or device.
ReadResult ReadRegular(const std::string& path, std::size_t maxSize);

// Writes data to a unique temporary file beside path's target, flushes it and
// renames it over the target, then flushes the folder. With createFolders,
// missing folders are made (mode 0700). Returns "" or why not; a failed write
// leaves the target as it was and no temporary file behind.
std::string Replace(const std::string& path, std::string_view data, bool createFolders = false);

// Creates a new file at exactly path (never replacing anything, never following
// a link) holding data. Returns "" or why not; *exists tells whether something
// already stood there.
std::string CreateNew(const std::string& path, std::string_view data, bool* exists = nullptr);

// Removes the temporary files Replace left beside path's target when its
// process died between creating and renaming one, if they are older than
// maxAgeSeconds (a live writer's lasts milliseconds). Gives how many it removed.
int RemoveStaleTemporaries(const std::string& path, double maxAgeSeconds);
// Creates "<target>.corrupt-<time>" (or "-<n>" after it when that exists)
// holding contents, beside path's target: a copy of a file that cannot be
// used, kept for whoever wants to look at it. Gives its path, or "" with
// error set.
std::string CopyAside(const std::string& path, std::string_view contents, std::string& error);

// The part of path before its last slash ("." or "/" at the ends).
std::string ParentDir(const std::string& path);

}  // namespace velmora::files
