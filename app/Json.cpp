/*
 * Writes JSON text by joining strings. Object and Array take values that are already encoded, by
 * Quote or Number for instance, and only add keys, separators and brackets.
 */
#include "app/Json.h"

#include <cmath>
#include <cstdio>

namespace velmora::json {

std::string Quote(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned, so the bytes of UTF-8 text from 0x80 up do not turn negative and pass for
  // control characters; they are copied unchanged.
  for (unsigned char ch : s) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += char(ch);
        }
    }
  }
  return out + "\"";
}

std::string Number(double v) {
  if (!std::isfinite(v)) return "null";
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
  char buf[32];
  // Four decimals, then the trailing zeros and a bare point go: 2.5 becomes "2.5000" and then
  // "2.5", while 0.00001 ends as "0".
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

Object& Object::Add(const std::string& key, const std::string& encoded) {
  fields_.emplace_back(key, encoded);
  return *this;
}

std::string Object::Str() const {
  std::string out = "{";
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i) out += ", ";
    out += Quote(fields_[i].first) + ": " + fields_[i].second;
  }
  return out + "}";
}

std::string Array(const std::vector<std::string>& encoded) {
  std::string out = "[";
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (i) out += ", ";
    out += encoded[i];
  }
  return out + "]";
}

}  // namespace velmora::json
