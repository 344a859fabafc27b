// The user report on the screen: every user who read messages, with the total.
#ifndef ZOTA_STATS_USER_REPORT_H_
#define ZOTA_STATS_USER_REPORT_H_

#include <string>

#include "context/run_context.h"

namespace zota {

// Clears the text window (rows 2 and above stay), puts the user heading on row 3 and lists, in
// rows 4 to 21, one row per tally file whose total is above 0, paged; ends with "-= END =-", a
// key wait and colour 7 on 0, the window still rows 4 to 21.
void ShowUserReport(RunContext& context, const std::string& user_directory);

}  // namespace zota

#endif  // ZOTA_STATS_USER_REPORT_H_
