/*
 * Keeps typed key-value pairs in a map and moves them to and from a line-based text file. The
 * constructor reads the file through Parse, which accepts or rejects it as a whole; a rejected
 * file is set aside and the map starts empty. Getters and setters touch just the map, so changes
 * reach the disk when Save is called. Escape and Unescape are inverses that keep each entry on one
 * line.
 */
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"

namespace engine {
namespace {

// The limit handed to ReadFileIfExists: 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// In the order of the value variant's alternatives: Save indexes this array with value.index(),
// and Parse compares against the same positions.
constexpr const char* kTypeNames[] = {"int", "float", "string"};
constexpr const char* kHeaderLine = "# Zandrel preferences: <type> <key> <value> per line\n";

// Keys need escapeSpace because Parse ends a key at the first space: "music volume" is written as
// "music\svolume". A string value runs to the end of its line, so its spaces can stay.
std::string Escape(const std::string& text, bool escapeSpace) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else if (c == ' ' && escapeSpace)
      out += "\\s";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\x{:02x}", u);
    else
      out += c;
  }
  return out;
}

// Throws std::invalid_argument on a bad escape.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) throw std::invalid_argument("a backslash ends the line");
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 's':
        out += ' ';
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
      case 'x': {
        unsigned value = 0;
        const char* first = text.data() + i + 1;
        // At most two characters are offered, fewer at the end of the text, so the digits are
        // never read past it. "\x1" then fails because end stops short of first + 2.
        const char* last = first + std::min<std::size_t>(2, text.size() - i - 1);
        auto [end, ec] = std::from_chars(first, last, value, 16);
        if (ec != std::errc() || end != first + 2)
          throw std::invalid_argument("a \\x escape needs two hex digits");
        out += static_cast<char>(value);
        // Leaves i on the second digit; the loop's own ++i steps past it.
        i += 2;
        break;
      }
      default:
        throw std::invalid_argument(fmt::format("unknown escape \\{}", text[i]));
    }
  }
  return out;
}

// The whole text must be consumed, so "12a", "" and " 5" are refused, as is 2147483648, which
// overflows an int.
int ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument(fmt::format("\"{}\" is not a 32-bit integer", text));
  }
  return value;
}

// Independent of the process locale, which may use a decimal comma.
float ParseFloat(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view magnitude = negative ? text.substr(1) : text;
  const float sign = negative ? -1.0f : 1.0f;
  // Stream extraction does not read the words "inf" and "nan" that Save can write, so they are
  // matched by hand. The sign of a NaN is set with copysign because multiplying does not reliably
  // carry it.
  if (magnitude == "inf") return sign * std::numeric_limits<float>::infinity();
  if (magnitude == "nan") return std::copysign(std::numeric_limits<float>::quiet_NaN(), sign);
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  // Anything left after the number is an error: "1.5x" stops at the x.
  if (!in || in.peek() != std::char_traits<char>::eof()) {
    throw std::invalid_argument(fmt::format("\"{}\" is not a float", text));
  }
  return value;
}

using Values = std::map<std::string, std::variant<int, float, std::string>>;

// Throws std::invalid_argument whose text starts with the line number.
Values Parse(const std::string& text) {
  // One bad line throws away the entries already read. When a key appears twice, the later line
  // wins.
  Values values;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break still counts; start then lands past the text and ends the
    // loop.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on another system
    if (line.empty() || line.front() == '#') continue;
    try {
      // For "int music\svolume 80" the spaces are at 3 and 17: the type is "int", the key is the
      // 13 characters from 4, and the value is "80". An empty string value still needs the space
      // after its key.
      const std::size_t typeEnd = line.find(' ');
      const std::size_t keyEnd =
          typeEnd == std::string_view::npos ? typeEnd : line.find(' ', typeEnd + 1);
      if (keyEnd == std::string_view::npos)
        throw std::invalid_argument("expected \"<type> <key> <value>\"");
      const std::string_view type = line.substr(0, typeEnd);
      std::string key = Unescape(line.substr(typeEnd + 1, keyEnd - typeEnd - 1));
      const std::string_view value = line.substr(keyEnd + 1);
      if (type == kTypeNames[0])
        values[std::move(key)] = ParseInt(value);
      else if (type == kTypeNames[1])
        values[std::move(key)] = ParseFloat(value);
      else if (type == kTypeNames[2])
        values[std::move(key)] = Unescape(value);
      else
        throw std::invalid_argument(fmt::format("unknown type \"{}\"", type));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(fmt::format("line {}: {}", lineNumber, e.what()));
    }
  }
  return values;
}

// The stored type must match exactly, with no conversion: an int 1 asked for as a float gives the
// fallback.
template <class T>
T GetOr(const Values& values, const std::string& key, const T& fallback) {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : fallback;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  std::string problem;
  try {
    RemoveStaleTemporaries(file_);
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileIfExists(file_, kMaxFileBytes);
    // No file is the normal first start: the map stays empty and nothing is logged.
    if (!bytes) return;
    values_ = Parse(std::string(bytes->begin(), bytes->end()));
    return;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // Keep the bad file for whoever wants to look at it; the next Save() writes a fresh one.
  const std::filesystem::path kept = file_.string() + ".damaged";
  // A failed move is reported in the warning instead of thrown, so construction still succeeds
  // with an empty map.
  std::string keptNote = "it is kept as " + kept.string();
  try {
    MoveFileDurably(file_, kept);
  } catch (const std::exception& e) {
    keptNote = std::string("it could not be kept aside: ") + e.what();
  }
  Log::Warning("Preferences file {} is unreadable ({}); starting with defaults, and {}",
               file_.string(), problem, keptNote);
}

Preferences& Preferences::Default() {
  static std::optional<Preferences> instance;
  static std::filesystem::path folderOfInstance;
  // Asked during play too (assists): the path is built only when the folder changed.
  const std::filesystem::path& folder = DataFolder();
  if (instance && folder.native() == folderOfInstance.native()) return *instance;
  std::filesystem::path file = folder / "preferences.txt";
  if (!instance)
    instance.emplace(std::move(file));
  else if (instance->file() != file)
    *instance = Preferences(std::move(file));
  // Recorded last, so if opening the new folder's file throws, the next call tries again.
  folderOfInstance = folder;
  return *instance;
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }
int Preferences::GetInt(const std::string& key, int fallback) const {
  return GetOr(values_, key, fallback);
}
float Preferences::GetFloat(const std::string& key, float fallback) const {
  return GetOr(values_, key, fallback);
}
std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  return GetOr(values_, key, fallback);
}
// Setting a key replaces its type as well as its value: after SetInt on a float key, GetFloat
// returns its fallback.
void Preferences::SetInt(const std::string& key, int value) { values_[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) { values_[key] = value; }
void Preferences::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}
void Preferences::DeleteKey(const std::string& key) { values_.erase(key); }

void Preferences::Save() {
  std::string text = kHeaderLine;
  for (const auto& [key, value] : values_) {
    text += kTypeNames[value.index()];
    text += ' ';
    text += Escape(key, true);
    text += ' ';
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Numbers need no escaping, and fmt's plain "{}" ignores the locale, which matches the
          // classic locale used by ParseFloat.
          if constexpr (std::is_same_v<T, std::string>)
            text += Escape(v, false);
          else
            text += fmt::format("{}", v);
        },
        value);
    text += '\n';
  }
  WriteFileAtomically(file_, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace engine
