#include "report/csv_report.h"

#include <string_view>

#include "console/cp437.h"

namespace zota {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The glyphs of CP437 hold no CR or LF, so only a comma and a double quote need the quotes.
void AppendField(std::string& out, std::string_view cp437_text) {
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

}  // namespace

std::string WriteCsvReport(const ReportFigures& figures, ReportTable table) {
  std::string out;
  if (table == ReportTable::kConferences) {
    out += "conference,name,messages read,readers";
    out += kLineEnd;
    for (const ConferenceFigure& c : figures.conferences) {
      out += std::to_string(c.number) + ",";
      AppendField(out, c.name);
      out += "," + FigureDigits(c.messages_read) + "," + FigureDigits(c.readers);
      out += kLineEnd;
    }
    return out;
  }
  out += "user,name,messages read";
  out += kLineEnd;
  for (const UserFigure& u : figures.users) {
    out += std::to_string(u.number) + ",";
    AppendField(out, u.name);
    out += "," + std::to_string(u.messages_read);
    out += kLineEnd;
  }
  return out;
}

}  // namespace zota
