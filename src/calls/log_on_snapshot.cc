#include "calls/log_on_snapshot.h"

#include <memory>
#include <string>

#include "console/title_line.h"
#include "host/host_file.h"
#include "store/who_file.h"
#include "textio/text_to_number.h"

namespace zota {

int TakeLogOnSnapshot(RunContext& context, const std::string& user_directory) {
  Screen& screen = context.screen;
  screen.Print(kTitleLine);
  screen.NewLine();
  screen.Print(std::string(6, ' '));
  screen.Print(kSecondTitleLine);
  screen.NewLine();
  screen.NewLine();
  screen.Print("Reading User.");

  HostFile who_is_on =
      OpenHostFile(context.files, HostFileName(user_directory, kWhoIsOnFile), kWhoIsOnRecordLength);
  // Emptied before the caller is read: a caller who cannot be noted must not leave an earlier
  // caller's number behind for the next log-off to update.
  std::unique_ptr<WritableFile> who_file = CreateWhoFile(context);
  std::string record = who_is_on.ReadRecord(1);
  std::int16_t user_index = DecodeFixed16(record.data() + kWhoIsOnUserIndexOffset);
  std::int16_t user = ToInteger16(user_index + 1.0);
  WriteWhoLine(*who_file, user);

  screen.Print(" FOUND!");
  screen.NewLine();
  return 0;
}

}  // namespace zota
