// Standard error: the few lines a run leaves where someone looks when its screen goes to a log
// or nowhere (a batch step, cron): why it failed, why a log-off counted nothing.
#ifndef ZOTA_CONSOLE_ERROR_STREAM_H_
#define ZOTA_CONSOLE_ERROR_STREAM_H_

#include <string>
#include <string_view>
#include <vector>

namespace zota {

class ErrorStream {
 public:
  virtual ~ErrorStream() = default;
  // One line; the line end is added.
  virtual void WriteLine(std::string_view line) = 0;
};

// Keeps the lines, for tests.
class RecordedErrorStream : public ErrorStream {
 public:
  void WriteLine(std::string_view line) override { lines_.emplace_back(line); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_ERROR_STREAM_H_
