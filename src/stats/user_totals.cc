/*
 * Hands a visitor the name and total of each user, one tally file at a time. The totals come from
 * sums collected earlier if the caller's tables hold them, otherwise from reading each listed file
 * here. Both ways take the name from the user's record and restore the set-aside tallies last, a
 * step that an exception skips.
 */
#include "stats/user_totals.h"

#include "host/host_file.h"
#include "platform/failure.h"
#include "stats/tally_totals.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "textio/text_to_number.h"

namespace zota {

void ForEachUserTotal(RunContext& context, const std::string& user_directory,
                      const UserTotalVisitor& visit, const ConferenceTables* collected) {
  HostFile users = OpenUserFile(context.files, user_directory);
  if (collected != nullptr && collected->file_sums) {
    for (const TallyFileSum& sum : *collected->file_sums) {
      std::int32_t user = ToInteger32(UserNumberOfTallyFile(sum.name));
      if (user < 1) continue;
      std::string user_name =
          LengthPrefixedText(users.ReadRecord(user), kUserNameOffset, kUserNameLength);
      // Raised in this file's turn, so the users before it have been visited, as when the files
      // are read.
      if (sum.overflows) throw TallyFailure(context, sum.name, Failure(kOverflow));
      visit(user_name, static_cast<std::int32_t>(sum.total));
    }
    RestoreSetAsideTallies(context);
    return;
  }
  std::string buffer;  // one for every tally file
  for (const std::string& name : ListTallyFiles(context)) {
    // A stray ZOTA.DAT or ZOTAX.DAT names no user: it gets no row rather than ending the report.
    std::int32_t user = ToInteger32(UserNumberOfTallyFile(name));
    if (user < 1) continue;
    std::string user_name =
        LengthPrefixedText(users.ReadRecord(user), kUserNameOffset, kUserNameLength);
    const std::optional<std::size_t> length = ReadListedTally(context, name, buffer);
    // A file gone since the listing gets no visit, rather than a total of 0.
    if (!length) continue;
    std::int32_t total = 0;
    try {
      total = TallyFileTotal(std::string_view(buffer.data(), *length));
    } catch (const Failure& failure) {
      throw TallyFailure(context, name, failure);
    }
    visit(user_name, total);
  }
  RestoreSetAsideTallies(context);
}

}  // namespace zota
