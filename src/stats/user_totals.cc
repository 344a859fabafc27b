#include "stats/user_totals.h"

#include "host/host_file.h"
#include "platform/failure.h"
#include "stats/tally_totals.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "textio/text_to_number.h"

namespace zota {

void ForEachUserTotal(RunContext& context, const std::string& user_directory,
                      const UserTotalVisitor& visit) {
  HostFile users =
      OpenHostFile(context.files, HostFileName(user_directory, kUserFile), kUserRecordLength);
  for (const std::string& name : ListTallyFiles(context)) {
    // A stray ZOTA.DAT or ZOTAX.DAT names no user: it gets no row rather than ending the report.
    std::int32_t user = ToInteger32(UserNumberOfTallyFile(name));
    if (user < 1) continue;
    std::string user_name =
        LengthPrefixedText(users.ReadRecord(user), kUserNameOffset, kUserNameLength);
    const std::string file = context.OwnFile(name);
    std::int32_t total = 0;
    try {
      total = TallyFileTotal(context.files.ReadFile(file));
    } catch (const Failure& failure) {
      // A total beyond 32 bits is a fault of this tally file: the report names it.
      if (!failure.file().empty()) throw;
      throw Failure(failure.code(), file);
    }
    visit(user_name, total);
  }
  RestoreTemporaryNames(context);
}

}  // namespace zota
