// zota-board: makes a board's files and acts as the board when a caller logs on and reads.
#include <iostream>
#include <string>
#include <vector>

#include "board/board_command.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  zota::PrepareStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  return zota::board::RunBoardCommand(args, std::cout, std::cerr);
}
