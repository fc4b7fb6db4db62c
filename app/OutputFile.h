// A file the run writes (--summary, --record), opened as engine::OpenFileForWriting does (a regular
// file, a character device or a read FIFO). It is opened when the run starts, so a bad path is
// reported before any work is done, and every write error is kept until Close() reports it: lost
// output is never taken for success.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

class OutputFile {
 public:
  // `what` names the output in messages ("summary"). Throws std::runtime_error
  // "cannot write the <what> to '<path>': <reason>" when the file cannot be created.
  OutputFile(std::string what, std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view text);
  // Flushes and closes: empty when everything reached the file, else the message.
  std::string Close();

 private:
  std::string Failure(const std::string& reason) const;

  std::string what_;
  std::string path_;
  std::FILE* file_ = nullptr;
  int error_ = 0;  // the first write error
};

}  // namespace app
