/*
 * Turns JSON text into a tree of Value objects and gives typed access to it. Parse runs a
 * recursive-descent Parser over the text: Any looks at the next character and hands over to the
 * object, array, string or number reader, and the first two call Any again for what they contain.
 * The readers share one position, at_, which moves forward as text is accepted. Syntax faults
 * report that position, while the Value accessors report only the wrong type, key or index.
 */
#include "tests/app/MiniJson.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace velmora::testjson {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("json: " + what); }

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The check for leftover text is what refuses input such as "1 2", since Any stops after the
  // first complete value.
  Value Document() {
    Value v = Any();
    Skip();
    if (at_ != text_.size()) Error("text after the value");
    return v;
  }

 private:
  [[noreturn]] void Error(const std::string& what) const { Fail(what + " at offset " + std::to_string(at_)); }

  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  bool Eat(char c) {
    Skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Eat(c)) Error(std::string("expected '") + c + "'");
  }

  // Matches only the leading letters, so "trueish" yields true here and the leftover "ish" is
  // refused by whichever reader looks next. It skips no blanks itself; Any has already done so.
  bool Word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  Value Any() {
    Skip();
    if (at_ >= text_.size()) Error("unexpected end");
    const char c = text_[at_];
    if (c == '{') return ObjectValue();
    if (c == '[') return ArrayValue();
    if (c == '"') return Value(StringValue());
    if (Word("true")) return Value(true);
    if (Word("false")) return Value(false);
    if (Word("null")) return Value();
    // Numbers are the fallback, so a stray character such as ']' after a comma ends up here and is
    // reported as "expected a value". That is how "[1,]" is refused.
    return NumberValue();
  }

  Value ObjectValue() {
    Expect('{');
    Value::Object o;
    if (Eat('}')) return Value(std::move(o));
    do {
      Skip();
      std::string key = StringValue();
      Expect(':');
      // A repeated key is an error rather than a silent overwrite; emplace leaves the first entry
      // in place and returns false.
      if (!o.emplace(std::move(key), Any()).second) Error("duplicate key");
    } while (Eat(','));
    Expect('}');
    return Value(std::move(o));
  }

  Value ArrayValue() {
    Expect('[');
    Value::Array a;
    if (Eat(']')) return Value(std::move(a));
    do a.push_back(Any());
    while (Eat(','));
    Expect(']');
    return Value(std::move(a));
  }

  std::string StringValue() {
    // Blanks are not skipped here, so a caller must already stand on the opening quote.
    // ObjectValue calls Skip first for this reason.
    if (at_ >= text_.size() || text_[at_] != '"') Error("expected a string");
    ++at_;
    std::string s;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        s += c;
        continue;
      }
      // A backslash as the last character leaves the loop with at_ at the end, which the check
      // below reports as an unterminated string.
      if (at_ >= text_.size()) break;
      c = text_[at_++];
      switch (c) {
        case 'n':
          s += '\n';
          break;
        case 't':
          s += '\t';
          break;
        case 'r':
          s += '\r';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'u':
          s += Unicode();
          break;
        default:
          s += c;  // \" \\ \/
      }
    }
    if (at_ >= text_.size()) Error("unterminated string");
    ++at_;
    return s;
  }

  // The four hex digits of \uXXXX, as UTF-8 (the dumps only need the basic plane).
  std::string Unicode() {
    unsigned code = 0;
    const char* begin = text_.data() + at_;
    if (at_ + 4 > text_.size() || std::from_chars(begin, begin + 4, code, 16).ptr != begin + 4) Error("bad \\u escape");
    at_ += 4;
    std::string out;
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
    return out;
  }

  Value NumberValue() {
    double d = 0;
    const char* begin = text_.data() + at_;
    // from_chars ignores the locale, so the decimal point is a dot on any machine. It stops at the
    // first character that cannot belong to the number, and at_ moves just that far.
    const auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), d);
    if (ec != std::errc() || end == begin) Error("expected a value");
    at_ += size_t(end - begin);
    return Value(d);
  }

  std::string_view text_;
  size_t at_ = 0;
};

template <class T>
const T& As(const std::variant<std::monostate, bool, double, std::string, Value::Array, Value::Object>& data,
            const char* what) {
  // get_if gives null for another alternative, which becomes the "not ..." error. The returned
  // reference points into the Value and lasts only as long as it does.
  const T* p = std::get_if<T>(&data);
  if (!p) Fail(std::string("not ") + what);
  return *p;
}

}  // namespace

bool Value::Has(std::string_view key) const {
  const Object& o = AsObject();
  return o.find(key) != o.end();
}

bool Value::AsBool() const { return As<bool>(data_, "a boolean"); }
double Value::AsNumber() const { return As<double>(data_, "a number"); }

long long Value::AsInt() const {
  const double d = AsNumber();
  // 2.5 is refused and -3.0 gives -3. A NaN is refused too, because it compares unequal to itself.
  if (std::floor(d) != d) Fail("not a whole number: " + std::to_string(d));
  return (long long)d;
}

const std::string& Value::AsString() const { return As<std::string>(data_, "a string"); }
const Value::Array& Value::AsArray() const { return As<Array>(data_, "an array"); }
const Value::Object& Value::AsObject() const { return As<Object>(data_, "an object"); }

const Value& Value::operator[](std::string_view key) const {
  const Object& o = AsObject();
  const auto it = o.find(key);
  if (it == o.end()) Fail("no member \"" + std::string(key) + "\"");
  return it->second;
}

const Value& Value::operator[](size_t i) const {
  const Array& a = AsArray();
  if (i >= a.size()) Fail("index " + std::to_string(i) + " past the end");
  return a[i];
}

// Counts array elements or object members; another kind falls through to AsObject and throws.
size_t Value::Size() const {
  if (const auto* a = std::get_if<Array>(&data_)) return a->size();
  return AsObject().size();
}

// The result holds its own copies of the strings, so text need only live until this returns.
Value Parse(std::string_view text) { return Parser(text).Document(); }

}  // namespace velmora::testjson
