/*
 * Reads, replaces and removes one saved text under kKey, and logs when the browser refuses it or
 * the text has to be set aside.
 */
#include "platform/web/WebSaveStore.h"

#include "platform/web/WebStorage.h"

namespace velmora {

namespace {
constexpr std::size_t kMaxSaveSize = 1 << 20;  // far above any real save; guards against junk
}

void WebSaveStore::Log(const std::string& line) const {
  if (log_) log_("save: " + line);
}

std::optional<std::string> WebSaveStore::Load() {
  std::optional<std::string> text = webstorage::Read(kKey);
  // Exactly 1 MiB still loads; one byte more is set aside, and the caller gets the same answer as
  // with no save.
  if (text && text->size() > kMaxSaveSize) {
    SetAside("is far larger than a saved game");
    return std::nullopt;
  }
  return text;
}

void WebSaveStore::Save(std::string_view text) {
  const bool stored = webstorage::Write(kKey, text);
  // One line per run of refusals: a save that works clears failing_, so the next refusal is told
  // again.
  if (!stored && !failing_)
    Log("the browser refuses to store the game (its storage is full or off); the game goes on without saving");
  failing_ = !stored;
}

void WebSaveStore::Clear() { webstorage::Remove(kKey); }

void WebSaveStore::SetAside(const std::string& why) {
  const std::optional<std::string> text = webstorage::Read(kKey);
  const std::string copy = text ? webstorage::SetAside(kKey, *text) : "";
  Clear();
  Log(std::string("the saved game in localStorage \"") + kKey + "\" " + why + "; it is set aside" +
      (copy.empty() ? "" : " as \"" + copy + "\"") + " and the game starts without it");
}

}  // namespace velmora
