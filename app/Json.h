#pragma once
// A minimal JSON writer for the driver's dumps.

#include <string>
#include <vector>

namespace velmora::json {

std::string Quote(const std::string& s);
std::string Number(double v);
inline std::string Bool(bool b) { return b ? "true" : "false"; }

// Builds {"a": 1, "b": ...} from already-encoded values, in insertion order.
class Object {
 public:
  Object& Add(const std::string& key, const std::string& encoded);
  std::string Str() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

std::string Array(const std::vector<std::string>& encoded);

}  // namespace velmora::json
