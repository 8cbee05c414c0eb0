/*
 * Passes each call straight to the page's storage and caches nothing, converting between C++
 * strings and the pointer and length pairs the imports take.
 */
#include "platform/web/WebStorage.h"

#include <cstdlib>
#include <ctime>

#include "platform/web/JsImports.h"

namespace velmora::webstorage {

std::optional<std::string> Read(const std::string& key) {
  int32_t length = -1;
  char* text = velmora_js_storage_read(key.data(), int(key.size()), &length);
  // A length still negative means no text; a stored empty text has length 0 and comes back as "".
  if (length < 0) return std::nullopt;
  std::string out(text ? text : "", text ? size_t(length) : 0);
  std::free(text);
  return out;
}

bool Write(const std::string& key, std::string_view text) {
  return velmora_js_storage_write(key.data(), int(key.size()), text.data(), int(text.size())) != 0;
}

void Remove(const std::string& key) { velmora_js_storage_remove(key.data(), int(key.size())); }

std::string SetAside(const std::string& key, std::string_view text) {
  const std::string stem = key + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = stem;
  // With the stem taken, "-1" is tried next, then "-2"; a refused write ends the search at once.
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    if (!Read(aside)) return Write(aside, text) ? aside : "";
    aside = stem + "-" + std::to_string(attempt);
  }
  return "";
}

}  // namespace velmora::webstorage
