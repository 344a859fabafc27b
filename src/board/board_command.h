// The command line of zota-board, the stand-in for the host board in tests, the demo and the
// benchmark.
#ifndef ZOTA_BOARD_BOARD_COMMAND_H_
#define ZOTA_BOARD_BOARD_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace zota::board {

// Runs one command (the arguments after the program's name). Output goes to `out`, messages
// about bad arguments or files that could not be written to `err`. Returns the exit code:
// 0 when done, 2 after a message on `err`.
int RunBoardCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zota::board

#endif  // ZOTA_BOARD_BOARD_COMMAND_H_
