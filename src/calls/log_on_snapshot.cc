#include "calls/log_on_snapshot.h"

#include <memory>
#include <string>

#include "console/title_line.h"
#include "host/host_file.h"
#include "platform/failure.h"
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

  const std::string who_is_on_name = HostFileName(user_directory, kWhoIsOnFile);
  // Only the first record is ever read.
  HostFile who_is_on = OpenHostFile(context.files, who_is_on_name, kWhoIsOnRecordLength, 1);
  // Emptied before the caller is read: a caller who cannot be noted must not leave an earlier
  // caller's number behind for the next log-off to update.
  std::unique_ptr<WritableFile> who_file = CreateWhoFile(context);
  // Without a whole record there is no caller to note: a record of zeros would make every
  // caller user 1, and user 1's tally would take their reading.
  if (who_is_on.RecordCount() < 1) {
    who_file->Close();
    bool present = context.files.FileExists(who_is_on_name, Spellings::kAll, Links::kFollow);
    throw Failure(present ? kInputPastEndOfFile : kFileNotFound, who_is_on_name);
  }
  std::string record = who_is_on.ReadRecord(1);
  std::int16_t user_index = DecodeFixed16(record.data() + kWhoIsOnUserIndexOffset);
  std::int16_t user = ToInteger16(user_index + 1.0);
  WriteWhoLine(*who_file, user);

  screen.Print(" FOUND!");
  screen.NewLine();
  return 0;
}

}  // namespace zota
