// ZOTA.WHO, the log-on snapshot file: the user number of the caller last noted, one line in
// the printed-number form (user 12: " 12 " CR LF). One file for the whole board.
#ifndef ZOTA_STORE_WHO_FILE_H_
#define ZOTA_STORE_WHO_FILE_H_

#include <cstdint>
#include <memory>

#include "context/run_context.h"
#include "platform/file_system.h"

namespace zota {

// Opens ZOTA.WHO for writing: an existing one is removed at once and a new one made, with the
// old one's mode, so that another name of the old file (a backup's) keeps what it held.
std::unique_ptr<WritableFile> CreateWhoFile(RunContext& context);
// Writes the one line of `user` (printed-number form; a whole double prints as an integer
// would) to a ZOTA.WHO opened by CreateWhoFile, and closes it.
void WriteWhoLine(WritableFile& who_file, double user);
// CreateWhoFile and WriteWhoLine in one.
void WriteWhoFile(RunContext& context, double user);

// Reads ZOTA.WHO's first number item into a 16-bit integer: Failure 53 (kFileNotFound) when it is
// missing, 62 (kInputPastEndOfFile) when it is empty, 6 (kOverflow) when the number lies outside
// the 16-bit range.
std::int16_t ReadWhoFile(RunContext& context);
// Deletes ZOTA.WHO: Failure 53 (kFileNotFound) when it is missing.
void DeleteWhoFile(RunContext& context);

}  // namespace zota

#endif  // ZOTA_STORE_WHO_FILE_H_
