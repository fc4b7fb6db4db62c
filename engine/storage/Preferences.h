// Small plain key-value preferences (volumes, switches) kept in one text file in the data folder.
// Not secret and not encrypted; the encrypted save file is SaveFile.h. Main thread only.
//
// File format: UTF-8 text, a comment line starting with '#', then one entry a line,
// "<type> <key> <value>", type being int, float or string. Keys escape backslash, space and
// control characters (\\ \s \n \r \t \xHH); string values escape the same except the space.
// Floats are written in their shortest exact form, so they read back bit for bit.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Preferences {
 public:
  // Reads `file` if it exists; a missing or unreadable file starts empty (with a warning when it is
  // unreadable, and the damaged file is kept beside it).
  explicit Preferences(std::filesystem::path file);

  // The preferences in DataFolder()/preferences.txt, read on first use. After SetDataFolder()
  // the same object is reopened from the new folder on its next use (values not saved are dropped),
  // so references to it stay valid.
  static Preferences& Default();

  // Getters return `fallback` when the key is missing or holds another type.
  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Writes the file atomically (temporary file, flush, rename). Throws std::system_error naming
  // the file when it cannot be written; the previous file is then left whole.
  void Save();

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<std::string, std::variant<int, float, std::string>> values_;
};

}  // namespace engine
