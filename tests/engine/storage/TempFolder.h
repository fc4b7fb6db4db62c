// A fresh folder per test, removed afterwards, plus raw byte access to files in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace engine_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / "zandrel-storage-XXXXXX").string();
    // mkdtemp fills in the six trailing X characters in place and creates the folder, so the
    // buffer must be writable and holds the real name only after the call.
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    // With an error_code a failed removal is reported there and dropped; a filesystem exception
    // leaving a destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  // Stream buffer iterators skip no whitespace, so bytes such as 0x20 and 0x0A arrive too; an
  // empty file gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline std::filesystem::perms UserPerms(const std::filesystem::path& file) {
  // The mask keeps the nine read, write and execute bits, so 01755 becomes 0755.
  return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
}

}  // namespace engine_test
