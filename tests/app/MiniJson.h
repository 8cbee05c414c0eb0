#pragma once
// A small JSON reader for the game's dump lines: objects, arrays, strings,
// numbers, booleans and null. A type mismatch throws, so a test fails loudly.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora::testjson {

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::map<std::string, Value, std::less<>>;

  Value() = default;
  explicit Value(bool b) : data_(b) {}
  explicit Value(double d) : data_(d) {}
  explicit Value(std::string s) : data_(std::move(s)) {}
  explicit Value(Array a) : data_(std::move(a)) {}
  explicit Value(Object o) : data_(std::move(o)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
  bool Has(std::string_view key) const;

  bool AsBool() const;
  double AsNumber() const;
  // The number, which must be whole.
  long long AsInt() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  const Object& AsObject() const;

  // The member named key; throws when this is not an object or has no such member.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](size_t i) const;
  size_t Size() const;

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
};

// Parses one JSON text; throws std::runtime_error naming the offset of a fault.
Value Parse(std::string_view text);

}  // namespace velmora::testjson
