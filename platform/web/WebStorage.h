#pragma once
// The page's localStorage as the web stores see it: texts kept under keys.
// A text that cannot be used is set aside under "<key>.corrupt-<time>" (or
// "-<n>" after it when that key is taken), as the desktop copies its files.

#include <optional>
#include <string>
#include <string_view>

namespace velmora::webstorage {

// The text under key, or nothing when there is none (or storage is off).
std::optional<std::string> Read(const std::string& key);
// False when the browser refuses it (storage full or off).
bool Write(const std::string& key, std::string_view text);
void Remove(const std::string& key);
// The key the copy went under, or "" when none could be stored.
std::string SetAside(const std::string& key, std::string_view text);

}  // namespace velmora::webstorage
