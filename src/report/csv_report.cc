/*
 * Writes the chosen table of the figures as CSV text, a header row and then one row per entry in
 * the order given. WriteCsvReport builds the rows, and names go through AppendCsvField, which
 * converts and quotes them.
 */
#include "report/csv_report.h"

#include <string_view>

#include "console/cp437.h"

namespace zota {

// The glyphs of CP437 hold no CR or LF, so only a comma and a double quote need the quotes.
void AppendCsvField(std::string& out, std::string_view cp437_text) {
  // Searching after the conversion is sound, since the bytes of a multi-byte UTF-8 character are
  // all above 127 and cannot match a comma or quote.
  const std::string text = Utf8FromCp437(cp437_text);
  if (text.find_first_of(",\"") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

std::string WriteCsvReport(const ReportFigures& figures, ReportTable table) {
  std::string out;
  if (table == ReportTable::kConferences) {
    out += "conference,name,messages read,readers";
    out += kCsvLineEnd;
    for (const ConferenceFigure& c : figures.conferences) {
      out += std::to_string(c.number) + ",";
      AppendCsvField(out, c.name);
      // std::to_string would give these floating-point figures six decimals, hence FigureDigits.
      out += "," + FigureDigits(c.messages_read) + "," + FigureDigits(c.readers);
      out += kCsvLineEnd;
    }
    return out;
  }
  out += "user,name,messages read";
  out += kCsvLineEnd;
  for (const UserFigure& u : figures.users) {
    out += std::to_string(u.number) + ",";
    AppendCsvField(out, u.name);
    out += "," + std::to_string(u.messages_read);
    out += kCsvLineEnd;
  }
  return out;
}

}  // namespace zota
