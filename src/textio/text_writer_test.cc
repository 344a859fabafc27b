/*
 * Checks the writer against real files in a temporary directory, by the column after a step and by
 * the bytes read back once the writer is closed.
 */
#include "textio/text_writer.h"

#include <gtest/gtest.h>

#include "platform/system_file_system.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

using namespace std::literals;

TEST(TextWriterTest, WritesLinesWithCrLfAndKeepsTheColumn) {
  TempDir temp;
  Threads threads(0);
  std::unique_ptr<FileSystem> system_files = OpenSystemFileSystem(threads);
  FileSystem& files = *system_files;
  const std::string name = temp.path() + "/REPORT.TXT";
  TextWriter writer = TextWriter::Create(files, name);
  EXPECT_EQ(writer.Column(), 1);
  EXPECT_EQ(writer.Width(), 0);
  PrintStatement(writer, {"3"sv, ":"sv, std::int32_t{150}, ";"sv, std::int32_t{162}},
                 LineEnd::kJoined);
  // A number prints with a space on both sides, so "3: 150 ; 162 " is 13 characters and the next
  // column is 14.
  EXPECT_EQ(writer.Column(), 14);
  writer.EndLine();
  EXPECT_EQ(writer.Column(), 1);
  PrintStatement(writer, {"Total"sv, TabTo{10}, std::int32_t{7}}, LineEnd::kJoined);
  // "Total" ends at column 5, the tab pads to column 10, and " 7 " fills 10 to 12.
  EXPECT_EQ(writer.Column(), 13);
  writer.Write("x\r\nab");
  EXPECT_EQ(writer.Column(), 3);
  writer.Close();
  EXPECT_EQ(ReadNativeFile(name), "3: 150 ; 162 \r\nTotal     7 x\r\nab");
}

TEST(TextWriterTest, AppendsAfterTheOldContent) {
  TempDir temp;
  Threads threads(0);
  std::unique_ptr<FileSystem> system_files = OpenSystemFileSystem(threads);
  FileSystem& files = *system_files;
  const std::string name = temp.path() + "/ZOTA.ERR";
  // The old file ends in a Ctrl-Z byte, which the appended line must replace rather than follow.
  WriteNativeFile(name, "old\r\n\x1a");
  TextWriter writer = TextWriter::Append(files, name);
  PrintStatement(writer, {"new"sv});
  writer.Close();
  EXPECT_EQ(ReadNativeFile(name), "old\r\nnew\r\n");

  TextWriter again = TextWriter::Create(files, name);
  PrintStatement(again, {"only"sv});
  again.Close();
  EXPECT_EQ(ReadNativeFile(name), "only\r\n");
}

}  // namespace
}  // namespace zota
