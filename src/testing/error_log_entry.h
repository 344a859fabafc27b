// The text ZOTA.ERR is expected to get for one failed conference step of a log-off, written out
// for tests: four lines, each with CR LF.
#ifndef ZOTA_TESTING_ERROR_LOG_ENTRY_H_
#define ZOTA_TESTING_ERROR_LOG_ENTRY_H_

#include <string>
#include <string_view>

namespace zota {

// `date` as the log writes it ("Dec 21,95"); the user and the error number in the printed form
// of a whole number: a blank or the minus sign, the digits, a blank.
inline std::string ErrorLogEntry(std::string_view date, int user, std::string_view lmr_file,
                                 int code) {
  auto printed = [](int n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; };
  return "Date:" + std::string(date) + "\r\nUser number:" + printed(user) +
         "\r\nLMR File: " + std::string(lmr_file) + "\r\nError number:" + printed(code) + "\r\n";
}

}  // namespace zota

#endif  // ZOTA_TESTING_ERROR_LOG_ENTRY_H_
