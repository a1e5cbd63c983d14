// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/replay/replay_line.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "settings/text_encoding.h"

namespace quillaro {

namespace {

// Containers nested deeper than this below the line's own object are a fault: a bound on
// the parser's state whatever a line holds.
constexpr int kMaxDepth = 32;
// Long keys and numbers are cut short in messages.
constexpr std::size_t kMaxShown = 40;

// A message text for a key or a number as written: quoted and escaped where needed, and
// cut short when long, so that no line can put control characters on the terminal.
std::string Shown(std::string_view text, bool quoted) {
  std::string out;
  if (quoted) out += '"';
  std::size_t shown = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) != 0x80 && shown++ == kMaxShown) {  // cut before a character, not inside
      out += "...";
      break;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  if (quoted) out += '"';
  return out;
}

enum class Field { kT, kAxis, kPov, kButtons, kConnected };

struct KnownKey {
  std::string_view name;
  Field field;
  int axis;  // for kAxis: the JoyAxis it sets
};

constexpr std::array<KnownKey, 12> kKnownKeys{{
    {"t", Field::kT, 0},
    {"x", Field::kAxis, AXIS_X},
    {"y", Field::kAxis, AXIS_Y},
    {"z", Field::kAxis, AXIS_Z},
    {"rx", Field::kAxis, AXIS_RX},
    {"ry", Field::kAxis, AXIS_RY},
    {"rz", Field::kAxis, AXIS_RZ},
    {"slider0", Field::kAxis, AXIS_SLIDER0},
    {"slider1", Field::kAxis, AXIS_SLIDER1},
    {"pov", Field::kPov, 0},
    {"buttons", Field::kButtons, 0},
    {"connected", Field::kConnected, 0},
}};

// The index in kKnownKeys of a key, or -1. The short keys by their letters, in the order
// of the table:
static_assert(kKnownKeys[0].name == "t" && kKnownKeys[1].name == "x" && kKnownKeys[2].name == "y" &&
              kKnownKeys[3].name == "z" && kKnownKeys[4].name == "rx" &&
              kKnownKeys[5].name == "ry" && kKnownKeys[6].name == "rz" &&
              kKnownKeys[7].name.size() > 2);
int KnownKeyIndex(std::string_view name) {
  switch (name.size()) {
    case 1:
      switch (name[0]) {
        case 't':
          return 0;
        case 'x':
          return 1;
        case 'y':
          return 2;
        case 'z':
          return 3;
        default:
          return -1;
      }
    case 2:
      if (name[0] != 'r') return -1;
      return name[1] == 'x' ? 4 : name[1] == 'y' ? 5 : name[1] == 'z' ? 6 : -1;
    default:
      for (std::size_t i = 7; i < kKnownKeys.size(); ++i) {
        if (kKnownKeys[i].name == name) return static_cast<int>(i);
      }
      return -1;
  }
}

void SetAxis(DIJOYSTATE2& s, int axis, std::int32_t value) {
  switch (axis) {
    case AXIS_X:
      s.lX = value;
      break;
    case AXIS_Y:
      s.lY = value;
      break;
    case AXIS_Z:
      s.lZ = value;
      break;
    case AXIS_RX:
      s.lRx = value;
      break;
    case AXIS_RY:
      s.lRy = value;
      break;
    case AXIS_RZ:
      s.lRz = value;
      break;
    case AXIS_SLIDER0:
      s.rglSlider[0] = value;
      break;
    default:
      s.rglSlider[1] = value;
      break;
  }
}

// One JSON value as the parser reports it, as much as the checks need.
struct Value {
  enum class Kind { kNull, kBool, kSigned, kUnsigned, kNumberText, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
  std::string_view text;  // kNumberText: the number as written (a fraction, an exponent, or
                          // an integer beyond 64 bits)

  bool IsNumber() const {
    return kind == Kind::kSigned || kind == Kind::kUnsigned || kind == Kind::kNumberText;
  }
  // Written without a fraction or an exponent.
  bool IntegralText() const {
    return kind == Kind::kSigned || kind == Kind::kUnsigned ||
           (kind == Kind::kNumberText && text.find_first_of(".eE") == std::string_view::npos);
  }
  // The value when it is an integer that fits in 64 signed bits.
  std::optional<std::int64_t> Integer() const {
    if (kind == Kind::kSigned) return signedValue;
    if (kind == Kind::kUnsigned &&
        unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(unsignedValue);
    }
    return std::nullopt;
  }
  // The number as written: JSON integers have one spelling, so printing the value gives it.
  std::string Source() const {
    if (kind == Kind::kSigned) return std::to_string(signedValue);
    if (kind == Kind::kUnsigned) return std::to_string(unsignedValue);
    return std::string(text);
  }
};

// A character pointer that counts what the JSON parser has taken, so that a fault found in
// one of its callbacks can name its column.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, std::size_t* taken) : at_(at), taken_(taken) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*taken_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
    return a.at_ == b.at_;
  }

 private:
  const char* at_;
  std::size_t* taken_;
};

// The JSON parser's callbacks for one line: they apply the line's keys to a frame and
// keep the first fault of the format. The parse goes on after such a fault, because a
// line that is not JSON at all is reported as broken JSON first; the parser's own syntax
// faults are turned into messages that name what was expected and the column where the
// fault was found.
class LineHandler {
 public:
  // `taken`, when given, counts the characters the parser has taken; without it a fault of
  // nesting is reported with column 0 (the caller then parses again, counting).
  LineHandler(std::string_view line, const std::size_t* taken,
              std::optional<std::uint32_t> previousT, ReplayFrame& frame)
      : line_(line), taken_(taken), previousT_(previousT), frame_(frame) {}

  bool null() { return OnValue(Value{}); }
  bool boolean(bool value) {
    Value v;
    v.kind = Value::Kind::kBool;
    v.boolean = value;
    return OnValue(v);
  }
  bool number_integer(std::int64_t value) {
    Value v;
    v.kind = Value::Kind::kSigned;
    v.signedValue = value;
    return OnValue(v);
  }
  bool number_unsigned(std::uint64_t value) {
    Value v;
    v.kind = Value::Kind::kUnsigned;
    v.unsignedValue = value;
    return OnValue(v);
  }
  bool number_float(double, const std::string& text) { return OnNumberText(text); }
  bool string(std::string&) {
    Value v;
    v.kind = Value::Kind::kString;
    return OnValue(v);
  }
  bool binary(nlohmann::json::binary_t&) { return true; }  // not produced from JSON text
  bool start_object(std::size_t) { return Open(Value::Kind::kObject); }
  bool start_array(std::size_t) { return Open(Value::Kind::kArray); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& name) {
    if (depth_ != 1 || !topIsObject_) return true;
    field_ = nullptr;
    if (!what_.empty()) return true;
    const int index = KnownKeyIndex(name);
    if (index < 0) return Fault("unknown key " + Shown(name, true));
    const auto bit = 1u << static_cast<unsigned>(index);
    if ((seen_ & bit) != 0) return Fault("duplicate key " + Shown(name, true));
    seen_ |= bit;
    field_ = &kKnownKeys[static_cast<std::size_t>(index)];
    return true;
  }

  bool TooDeep() const { return tooDeep_; }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::json::exception& ex) {
    if (ex.id == 406) {
      // A number beyond the range of a double: a number that is not an integer we take.
      overflow_ = true;
      OnNumberText(token);
      return false;
    }
    syntax_ = SyntaxFault(position, token, ex.what());
    return false;
  }

  // The line's fault after the parse, or nothing when the line is good.
  std::optional<std::string> LineFault() const {
    if (!syntax_.empty()) return syntax_;
    if (tooDeep_) {
      return "broken JSON: nesting too deep at column " + std::to_string(depthColumn_);
    }
    if (!what_.empty()) return what_;
    if (overflow_) return std::string("broken JSON: a number beyond any range");
    if (!haveT_) return std::string("\"t\" is missing");
    return std::nullopt;
  }

 private:
  bool Fault(std::string what) {
    if (what_.empty()) what_ = std::move(what);
    return true;  // go on: a syntax fault later on the line takes precedence
  }

  bool OnNumberText(std::string_view text) {
    Value v;
    v.kind = Value::Kind::kNumberText;
    v.text = text;
    return OnValue(v);
  }

  bool Open(Value::Kind kind) {
    if (depth_ > kMaxDepth) {
      tooDeep_ = true;
      if (taken_ != nullptr) depthColumn_ = *taken_;  // the bracket is the last one taken
      return false;
    }
    Value v;
    v.kind = kind;
    OnValue(v);
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    if (inButtons_ && depth_ == 1) {
      frame_.state.rgbButtons = pressed_;
      inButtons_ = false;
    }
    return true;
  }

  // A value at the current depth: the line itself, the value of one of its keys, or an
  // entry of "buttons". Values nested deeper are checked by the value that holds them.
  bool OnValue(const Value& v) {
    if (depth_ == 0) {
      if (v.kind == Value::Kind::kObject) {
        topIsObject_ = true;
      } else {
        Fault("the line is not a JSON object");
      }
    } else if (depth_ == 1 && topIsObject_) {
      if (field_ != nullptr && what_.empty()) ApplyField(*field_, v);
      field_ = nullptr;
    } else if (depth_ == 2 && inButtons_ && what_.empty()) {
      ApplyButton(v);
    }
    return true;
  }

  void ApplyField(const KnownKey& key, const Value& v) {
    const auto name = [&] { return Shown(key.name, true); };
    const std::optional<std::int64_t> integer = v.Integer();
    const auto isInt = [&](std::int64_t lo, std::int64_t hi) {
      return integer && *integer >= lo && *integer <= hi;
    };
    // `allowed` completes "<key> is <value>, ...".
    const auto badInteger = [&](std::string_view allowed) {
      if (!v.IsNumber() || !v.IntegralText()) {
        Fault(name() + " must be an integer");
      } else {
        Fault(name() + " is " + Shown(v.Source(), false) + ", " + std::string(allowed));
      }
    };
    switch (key.field) {
      case Field::kT: {
        if (!isInt(0, std::numeric_limits<std::uint32_t>::max())) {
          return badInteger("outside 0..4294967295");
        }
        const auto t = static_cast<std::uint32_t>(*integer);
        if (previousT_ && t < *previousT_) {
          Fault("\"t\" is " + std::to_string(t) + ", smaller than the previous line's " +
                std::to_string(*previousT_));
          return;
        }
        frame_.t = t;
        haveT_ = true;
        return;
      }
      case Field::kAxis:
        if (!isInt(-1000, 1000)) return badInteger("outside -1000..1000");
        SetAxis(frame_.state, key.axis, static_cast<std::int32_t>(*integer));
        return;
      case Field::kPov:
        if (isInt(-1, -1)) {
          frame_.state.rgdwPOV[0] = kPovCentred;
        } else if (isInt(0, 35999)) {
          frame_.state.rgdwPOV[0] = static_cast<std::uint32_t>(*integer);
        } else {
          badInteger("neither -1 (centred) nor within 0..35999");
        }
        return;
      case Field::kButtons:
        if (v.kind != Value::Kind::kArray) {
          Fault(name() + " must be an array of button numbers");
          return;
        }
        pressed_ = {};
        inButtons_ = true;
        return;
      case Field::kConnected:
        if (v.kind != Value::Kind::kBool) {
          Fault(name() + " must be true or false");
          return;
        }
        frame_.connected = v.boolean;
        return;
    }
  }

  void ApplyButton(const Value& v) {
    if (!v.IsNumber() || !v.IntegralText()) {
      Fault("\"buttons\" must hold integers only");
      return;
    }
    const std::optional<std::int64_t> button = v.Integer();
    if (!button || *button < 0 || *button >= kJoyButtonCount) {
      Fault("\"buttons\" holds " + Shown(v.Source(), false) + ", outside 0..127");
      return;
    }
    auto& slot = pressed_[static_cast<std::size_t>(*button)];
    if (slot != 0) {
      Fault("\"buttons\" holds " + std::to_string(*button) + " twice");
      return;
    }
    slot = 0x80;
  }

  // A syntax fault of the parser in the words of the replay format. `position` counts the
  // characters the parser took, the end of the line counting as one; the message says
  // where in the grammar it was ("while parsing object key - ...") and which token it met
  // there, or why the token could not be read at all. `token` holds the text of the last
  // string or number read (control characters shown as <U+00XX>).
  std::string SyntaxFault(std::size_t position, std::string_view token,
                          std::string_view message) const {
    std::string_view context;
    std::string_view detail;
    if (const std::size_t at = message.find("while parsing "); at != std::string_view::npos) {
      const std::string_view rest = message.substr(at + 14);
      const std::size_t dash = rest.find(" - ");
      context = rest.substr(0, dash);
      if (dash != std::string_view::npos) detail = rest.substr(dash + 3);
    }
    const bool atEnd = position > line_.size();
    const std::size_t end = std::min(position, line_.size());
    const bool unreadable = !detail.starts_with("unexpected ");
    const std::size_t start = TokenStart(end, atEnd, token, detail, unreadable);
    const char first = start < line_.size() ? line_[start] : '\0';
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto at = [](std::string_view what, std::size_t column) {
      return "broken JSON: " + std::string(what) + " at column " + std::to_string(column);
    };

    const bool expectsValue =
        context == "value" && detail.find("; expected end of input") == std::string_view::npos;
    if (expectsValue) {
      if (!unreadable) return at(atEnd ? "a value is missing" : "unexpected character", start + 1);
      if (detail.starts_with("invalid literal")) {
        const bool word = first == 't' || first == 'f' || first == 'n';
        return at(word ? "unknown word" : "unexpected character", start + 1);
      }
      return at(UnreadableToken(detail, atEnd), UnreadableColumn(position, detail));
    }
    if (context == "object key") {
      if (unreadable && first == '"') {
        return at(UnreadableToken(detail, atEnd), UnreadableColumn(position, detail));
      }
      return at("expected a key in double quotes", start + 1);
    }
    // A number right after a number: only a leading zero ends one before a digit.
    if (isDigit(first) && start > 0 && isDigit(line_[start - 1])) {
      return at("leading zero in a number", start + 1);
    }
    if (context == "object separator") return at("expected ':'", start + 1);
    if (context == "object") return at("expected ',' or '}'", start + 1);
    if (context == "array") return at("expected ',' or ']'", start + 1);
    return at("unexpected text after the value", start + 1);
  }

  // Why a string or a number could not be read, from the parser's own explanation.
  static std::string_view UnreadableToken(std::string_view detail, bool atEnd) {
    if (detail.starts_with("invalid string: control character")) {
      return "control character in a string";
    }
    if (detail.starts_with("invalid string: forbidden character after backslash")) {
      return atEnd ? "unterminated string" : "unknown escape";
    }
    if (detail.starts_with("invalid string: '\\u'")) return "bad \\u escape";
    if (detail.starts_with("invalid string: surrogate")) return "lone surrogate in \\u escape";
    if (detail.starts_with("invalid string: missing closing quote")) return "unterminated string";
    if (detail.starts_with("invalid number")) return "digit expected";
    return "unexpected character";
  }

  // The column of a fault inside a string or a number: the character the parser stopped at,
  // except for surrogate escapes, whose fault lies after the escape that completes (or
  // fails to complete) the pair.
  std::size_t UnreadableColumn(std::size_t position, std::string_view detail) const {
    const auto is = [&](std::size_t back, char c) {
      return position >= back && position - back < line_.size() && line_[position - back] == c;
    };
    if (detail.starts_with("invalid string: surrogate U+DC00")) return position + 1;
    if (detail.starts_with("invalid string: surrogate U+D800")) {
      if (is(6, '\\') && is(5, 'u')) return position + 1;  // a second escape out of range
      if (is(2, '\\')) return position - 1;                // a backslash without 'u'
    }
    return position;
  }

  // Where the token the parser stopped at begins (0-based). Strings and numbers are in
  // `token`; a word that is no literal is a proper prefix of one followed by the character
  // that broke it (or the end); anything else is one character.
  std::size_t TokenStart(std::size_t end, bool atEnd, std::string_view token,
                         std::string_view detail, bool unreadable) const {
    std::size_t length = 1;
    if (unreadable) {
      if (detail.starts_with("invalid literal")) {
        const std::size_t broken = atEnd ? end : end - 1;  // where the prefix ends
        for (std::string_view word : {"true", "false", "null"}) {
          for (std::size_t k = word.size() - 1; k >= 1; --k) {
            if (broken >= k && line_.substr(broken - k, k) == word.substr(0, k)) {
              return broken - k;
            }
          }
        }
        return broken < line_.size() ? broken : line_.size();
      }
      length = token.size();
      // Only the last character of a token can be a control character: it stops any token.
      if (!atEnd && end > 0 && static_cast<unsigned char>(line_[end - 1]) < 0x20 && length >= 8) {
        length -= 7;
      }
    } else {
      const std::string_view met = detail.substr(11);  // after "unexpected "
      if (met.starts_with("string literal") || met.starts_with("number literal")) {
        length = token.size();
      } else if (met.starts_with("true literal") || met.starts_with("null literal")) {
        length = 4;
      } else if (met.starts_with("false literal")) {
        length = 5;
      } else if (met.starts_with("end of input")) {
        length = 0;
      }
    }
    return end >= length ? end - length : 0;
  }

  std::string_view line_;
  const std::size_t* taken_;
  std::optional<std::uint32_t> previousT_;
  ReplayFrame& frame_;

  int depth_ = 0;  // containers open
  bool topIsObject_ = false;
  const KnownKey* field_ = nullptr;  // the key whose value comes next, when it is checked
  std::uint32_t seen_ = 0;           // bit i: kKnownKeys[i] was given
  bool haveT_ = false;
  bool inButtons_ = false;
  std::array<std::uint8_t, kJoyButtonCount> pressed_{};
  std::string what_;  // the first fault of the format
  std::string syntax_;
  bool tooDeep_ = false;
  std::size_t depthColumn_ = 0;
  bool overflow_ = false;
};

}  // namespace

ReplayLineParser::Result ReplayLineParser::Parse(std::string_view line, std::string& what) {
  if (plainLines_ && ReadPlainLine(line, scratch_)) {
    current_ = scratch_;
    previousT_ = current_.t;
    return Result::kFrame;
  }
  if (!IsValidUtf8(line)) {
    what = "the line is not valid UTF-8";
    return Result::kFault;
  }
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == '#') return Result::kSkipped;
  // The JSON parser would skip a byte-order mark at the start of its text; here only the
  // file may begin with one.
  if (line.front() == '\xEF') {
    what = "broken JSON: unexpected character at column 1";
    return Result::kFault;
  }

  // The JSON parser takes a NUL byte for the end of its text, which would drop the rest of
  // the line; read as another control character, it is a fault at its own column.
  std::string withoutNul;
  if (line.find('\0') != std::string_view::npos) {
    withoutNul.assign(line);
    std::replace(withoutNul.begin(), withoutNul.end(), '\0', '\x01');
    line = withoutNul;
  }

  ReplayFrame next = current_;
  if (!ReadJsonLine(line, next, what)) return Result::kFault;
  current_ = next;
  previousT_ = current_.t;
  return Result::kFrame;
}

// The line through the JSON parser, with every check of the format.
bool ReplayLineParser::ReadJsonLine(std::string_view line, ReplayFrame& next,
                                    std::string& what) const {
  LineHandler handler(line, nullptr, previousT_, next);
  nlohmann::json::sax_parse(line.data(), line.data() + line.size(), &handler);
  std::optional<std::string> fault = handler.LineFault();
  if (fault && handler.TooDeep()) {
    // Only that fault is found in a callback, where the column is known only if the
    // characters are counted: parsed once more, counting.
    ReplayFrame scratch = current_;
    std::size_t taken = 0;
    LineHandler counting(line, &taken, previousT_, scratch);
    nlohmann::json::sax_parse(CountingIterator(line.data(), &taken),
                              CountingIterator(line.data() + line.size(), &taken), &counting);
    fault = counting.LineFault();
  }
  if (fault) {
    what = std::move(*fault);
    return false;
  }
  return true;
}

bool ReplayLineParser::ReadPlainLine(std::string_view line, ReplayFrame& frame) const {
  const char* at = line.data();
  const char* const end = at + line.size();
  const auto space = [&] {
    while (at != end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
  };
  const auto take = [&](char c) {
    if (at == end || *at != c) return false;
    ++at;
    return true;
  };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // An integer without sign, leading zero, fraction or exponent, of at most `digits`
  // digits (so that it cannot overflow), optionally negative.
  const auto integer = [&](bool allowMinus, int digits, std::int64_t& value) {
    const bool minus = allowMinus && take('-');
    const char* const start = at;
    value = 0;
    while (at != end && isDigit(*at) && at - start < digits) value = value * 10 + (*at++ - '0');
    const auto length = at - start;
    if (length == 0 || (*start == '0' && length > 1)) return false;
    // The number must end here: no further digit, fraction or exponent.
    if (at != end && (isDigit(*at) || *at == '.' || *at == 'e' || *at == 'E')) return false;
    if (minus) value = -value;
    return true;
  };

  frame = current_;
  std::uint32_t seen = 0;
  space();
  if (!take('{')) return false;
  for (bool firstMember = true;; firstMember = false) {
    space();
    if (!firstMember) {
      if (take('}')) break;
      if (!take(',')) return false;
      space();
    }
    if (!take('"')) return false;
    const char* const nameStart = at;
    while (at != end && *at != '"' && *at != '\\') ++at;
    if (at == end || *at != '"') return false;  // an escape, or no end
    const std::string_view name(nameStart, static_cast<std::size_t>(at - nameStart));
    ++at;
    const int index = KnownKeyIndex(name);
    if (index < 0) return false;
    const KnownKey& known = kKnownKeys[static_cast<std::size_t>(index)];
    const auto bit = 1u << static_cast<unsigned>(index);
    if ((seen & bit) != 0) return false;
    seen |= bit;
    space();
    if (!take(':')) return false;
    space();
    std::int64_t value = 0;
    switch (known.field) {
      case Field::kT:
        if (!integer(false, 10, value) || value > std::numeric_limits<std::uint32_t>::max()) {
          return false;
        }
        if (previousT_ && value < *previousT_) return false;
        frame.t = static_cast<std::uint32_t>(value);
        break;
      case Field::kAxis:
        if (!integer(true, 4, value) || value < -1000 || value > 1000) return false;
        SetAxis(frame.state, known.axis, static_cast<std::int32_t>(value));
        break;
      case Field::kPov:
        if (!integer(true, 5, value) || value < -1 || value > 35999) return false;
        frame.state.rgdwPOV[0] = value < 0 ? kPovCentred : static_cast<std::uint32_t>(value);
        break;
      case Field::kButtons: {
        if (!take('[')) return false;
        std::array<std::uint8_t, kJoyButtonCount> pressed{};
        space();
        if (!take(']')) {
          for (;;) {
            if (!integer(false, 3, value) || value >= kJoyButtonCount) return false;
            auto& slot = pressed[static_cast<std::size_t>(value)];
            if (slot != 0) return false;
            slot = 0x80;
            space();
            if (take(']')) break;
            if (!take(',')) return false;
            space();
          }
        }
        frame.state.rgbButtons = pressed;
        break;
      }
      case Field::kConnected: {
        const std::string_view rest(at, static_cast<std::size_t>(end - at));
        if (rest.starts_with("true")) {
          frame.connected = true;
          at += 4;
        } else if (rest.starts_with("false")) {
          frame.connected = false;
          at += 5;
        } else {
          return false;
        }
        break;
      }
    }
  }
  space();
  return at == end && (seen & 1u) != 0;  // nothing after the object, and "t" given
}

}  // namespace quillaro
