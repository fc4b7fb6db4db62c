// The sprite sheets a data file may draw: the sheets named by the "sheet/frame" strings of the
// file and of every template, animator or resource that it names, followed through the files they
// name in turn. A string that names no asset is skipped, so the answer may hold a sheet that a
// field not meant for sprites happens to name, never miss one a field names.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SheetNames {
 public:
  // `assets`: the asset folder, whose sprites/, templates/, animators/ and resources/ are listed
  // once here.
  explicit SheetNames(const std::filesystem::path& assets);

  // Sheet names in first-seen order. Unreadable files are skipped (their loaders report them).
  std::vector<std::string> Of(const std::filesystem::path& file) const;

 private:
  std::filesystem::path assets_;
  std::set<std::string, std::less<>> sheets_;
  // Names a string may give, each with the file it stands for.
  std::vector<std::pair<std::string, std::filesystem::path>> named_;
};

}  // namespace engine
