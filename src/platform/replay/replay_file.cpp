#include "platform/replay/replay_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

#include "settings/path_text.h"
#include "settings/text_encoding.h"

namespace quillaro {

namespace {

// Deep enough for any sensible line, shallow enough that no input exhausts the stack.
constexpr int kMaxDepth = 32;
// Long keys and numbers are cut short in messages.
constexpr std::size_t kMaxShown = 40;

// A JSON value as much as the checks need: numbers keep their source text and, when they
// are integers that fit, their value.
struct JsonValue {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  std::string_view source;    // numbers: the text as written
  bool integralText = false;  // written without fraction or exponent
  bool isInteger = false;     // integral and fits in 64 bits
  std::int64_t integer = 0;
  std::string text;  // strings, unescaped
  std::vector<JsonValue> items;
  std::vector<std::string> keys;  // objects: keys[i] names items[i]
};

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

// A strict JSON parser for one line (RFC 8259 grammar, no extensions).
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  // The whole line as one value; on failure `error` says what and where.
  bool ParseDocument(JsonValue& value, std::string& error) {
    SkipSpace();
    if (!ParseValue(value, 0)) {
      error = error_;
      return false;
    }
    SkipSpace();
    if (pos_ != s_.size()) {
      Fail("unexpected text after the value");
      error = error_;
      return false;
    }
    return true;
  }

 private:
  bool Fail(std::string_view what) {
    if (error_.empty()) {
      error_ = "broken JSON: " + std::string(what) + " at column " + std::to_string(pos_ + 1);
    }
    return false;
  }
  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  void SkipSpace() {
    while (!AtEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r')) ++pos_;
  }
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return Fail("unknown word");
    pos_ += word.size();
    return true;
  }

  bool ParseValue(JsonValue& v, int depth) {
    if (depth > kMaxDepth) return Fail("nesting too deep");
    if (AtEnd()) return Fail("a value is missing");
    switch (Peek()) {
      case '{':
        return ParseObject(v, depth);
      case '[':
        return ParseArray(v, depth);
      case '"':
        v.type = JsonValue::Type::kString;
        return ParseString(v.text);
      case 't':
        v.type = JsonValue::Type::kBool;
        v.boolean = true;
        return Literal("true");
      case 'f':
        v.type = JsonValue::Type::kBool;
        v.boolean = false;
        return Literal("false");
      case 'n':
        v.type = JsonValue::Type::kNull;
        return Literal("null");
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber(v);
        return Fail("unexpected character");
    }
  }

  bool ParseObject(JsonValue& v, int depth) {
    v.type = JsonValue::Type::kObject;
    ++pos_;  // '{'
    SkipSpace();
    if (Peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (Peek() != '"') return Fail("expected a key in double quotes");
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpace();
      if (Peek() != ':') return Fail("expected ':'");
      ++pos_;
      SkipSpace();
      JsonValue item;
      if (!ParseValue(item, depth + 1)) return false;
      v.keys.push_back(std::move(key));
      v.items.push_back(std::move(item));
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == '}') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool ParseArray(JsonValue& v, int depth) {
    v.type = JsonValue::Type::kArray;
    ++pos_;  // '['
    SkipSpace();
    if (Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      JsonValue item;
      if (!ParseValue(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      SkipSpace();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  bool ParseHex4(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      std::uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("bad \\u escape");
      }
      out = out * 16 + digit;
      ++pos_;
    }
    return true;
  }

  bool ParseString(std::string& out) {
    ++pos_;  // '"'
    for (;;) {
      if (AtEnd()) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(s_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        ++pos_;
        continue;
      }
      ++pos_;
      if (AtEnd()) return Fail("unterminated string");
      const char e = s_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!ParseHex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("lone surrogate in \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (s_.substr(pos_, 2) != "\\u") return Fail("lone surrogate in \\u escape");
            pos_ += 2;
            if (!ParseHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate in \\u escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          --pos_;
          return Fail("unknown escape");
      }
    }
  }

  bool ParseNumber(JsonValue& v) {
    v.type = JsonValue::Type::kNumber;
    const std::size_t start = pos_;
    const bool negative = Peek() == '-';
    if (negative) ++pos_;
    if (Peek() == '0') {
      ++pos_;
      if (Peek() >= '0' && Peek() <= '9') return Fail("leading zero in a number");
    } else if (Peek() >= '1' && Peek() <= '9') {
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    } else {
      return Fail("digit expected");
    }
    const std::size_t intEnd = pos_;
    bool integral = true;
    if (Peek() == '.') {
      integral = false;
      ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("digit expected");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      integral = false;
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      if (!(Peek() >= '0' && Peek() <= '9')) return Fail("digit expected");
      while (Peek() >= '0' && Peek() <= '9') ++pos_;
    }
    v.source = s_.substr(start, pos_ - start);
    v.integralText = integral;
    if (!integral) return true;
    // Accumulated as a negative number so that the 64-bit minimum fits as well.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = start + (negative ? 1 : 0); i < intEnd; ++i) {
      const int digit = s_[i] - '0';
      if (value < (kMin + digit) / 10) return true;  // does not fit: not an integer we take
      value = value * 10 - digit;
    }
    if (!negative) {
      if (value == kMin) return true;
      value = -value;
    }
    v.isInteger = true;
    v.integer = value;
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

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

// Applies one object line to `frame` (which holds the previous line's state); on a fault
// returns false with `error` saying what is wrong (without the location).
bool ApplyLine(const JsonValue& object, std::optional<std::uint32_t> previousT, ReplayFrame& frame,
               std::string& error) {
  bool haveT = false;
  for (std::size_t i = 0; i < object.keys.size(); ++i) {
    const std::string& key = object.keys[i];
    const JsonValue& v = object.items[i];
    for (std::size_t j = 0; j < i; ++j) {
      if (object.keys[j] == key) {
        error = "duplicate key " + Shown(key, true);
        return false;
      }
    }
    const auto known = std::find_if(kKnownKeys.begin(), kKnownKeys.end(),
                                    [&](const KnownKey& k) { return k.name == key; });
    if (known == kKnownKeys.end()) {
      error = "unknown key " + Shown(key, true);
      return false;
    }
    const std::string name = Shown(key, true);
    const auto isInt = [&](std::int64_t lo, std::int64_t hi) {
      return v.type == JsonValue::Type::kNumber && v.isInteger && v.integer >= lo &&
             v.integer <= hi;
    };
    // `allowed` completes "<key> is <value>, ...".
    const auto badInteger = [&](std::string_view allowed) {
      if (v.type != JsonValue::Type::kNumber || !v.integralText) {
        error = name + " must be an integer";
      } else {
        error = name + " is " + Shown(v.source, false) + ", " + std::string(allowed);
      }
      return false;
    };
    switch (known->field) {
      case Field::kT: {
        if (!isInt(0, std::numeric_limits<std::uint32_t>::max())) {
          return badInteger("outside 0..4294967295");
        }
        const auto t = static_cast<std::uint32_t>(v.integer);
        if (previousT && t < *previousT) {
          error = "\"t\" is " + std::to_string(t) + ", smaller than the previous line's " +
                  std::to_string(*previousT);
          return false;
        }
        frame.t = t;
        haveT = true;
        break;
      }
      case Field::kAxis:
        if (!isInt(-1000, 1000)) return badInteger("outside -1000..1000");
        SetAxis(frame.state, known->axis, static_cast<std::int32_t>(v.integer));
        break;
      case Field::kPov:
        if (isInt(-1, -1)) {
          frame.state.rgdwPOV[0] = kPovCentred;
        } else if (isInt(0, 35999)) {
          frame.state.rgdwPOV[0] = static_cast<std::uint32_t>(v.integer);
        } else {
          return badInteger("neither -1 (centred) nor within 0..35999");
        }
        break;
      case Field::kButtons: {
        if (v.type != JsonValue::Type::kArray) {
          error = name + " must be an array of button numbers";
          return false;
        }
        std::array<std::uint8_t, kJoyButtonCount> pressed{};
        for (const JsonValue& item : v.items) {
          if (item.type != JsonValue::Type::kNumber || !item.integralText) {
            error = name + " must hold integers only";
            return false;
          }
          if (!item.isInteger || item.integer < 0 || item.integer >= kJoyButtonCount) {
            error = name + " holds " + Shown(item.source, false) + ", outside 0..127";
            return false;
          }
          auto& slot = pressed[static_cast<std::size_t>(item.integer)];
          if (slot != 0) {
            error = name + " holds " + std::to_string(item.integer) + " twice";
            return false;
          }
          slot = 0x80;
        }
        frame.state.rgbButtons = pressed;
        break;
      }
      case Field::kConnected:
        if (v.type != JsonValue::Type::kBool) {
          error = name + " must be true or false";
          return false;
        }
        frame.connected = v.boolean;
        break;
    }
  }
  if (!haveT) {
    error = "\"t\" is missing";
    return false;
  }
  return true;
}

}  // namespace

ReplayFrame Replay::InitialFrame() {
  ReplayFrame frame;
  frame.state.rgdwPOV.fill(kPovCentred);
  return frame;
}

const ReplayFrame& Replay::FrameAt(std::uint32_t t) const {
  const auto after =
      std::upper_bound(frames.begin(), frames.end(), t,
                       [](std::uint32_t v, const ReplayFrame& f) { return v < f.t; });
  if (after == frames.begin()) return initial_;
  return *std::prev(after);
}

bool ParseReplay(std::string_view text, std::string_view name, Replay& replay, std::string& error) {
  replay.frames.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  ReplayFrame current = Replay::InitialFrame();
  std::optional<std::uint32_t> previousT;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const auto fail = [&](const std::string& what) {
      error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + what;
      replay.frames.clear();
      return false;
    };

    if (!IsValidUtf8(line)) return fail("the line is not valid UTF-8");
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;

    JsonValue value;
    std::string what;
    if (!JsonParser(line).ParseDocument(value, what)) return fail(what);
    if (value.type != JsonValue::Type::kObject) return fail("the line is not a JSON object");
    if (!ApplyLine(value, previousT, current, what)) return fail(what);
    previousT = current.t;
    replay.frames.push_back(current);
  }
  return true;
}

bool LoadReplay(const std::string& path, Replay& replay, std::string& error) {
  const std::filesystem::path file = Utf8ToPath(path);
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = path + ": is a directory, not a replay file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the file: " + std::strerror(errno);
    return false;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot read the file: " + std::strerror(errno);
    return false;
  }
  return ParseReplay(contents.view(), path, replay, error);
}

}  // namespace quillaro
