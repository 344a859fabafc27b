// zota-report's web page in a real browser: headless Chromium lays it out at a phone's and a
// desktop's width. The page is framed in a harness whose script measures the layout and writes
// what it found into the harness, which --dump-dom then shows; the page itself has no script.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/report_program.h"
#include "testing/shell_command.h"
#include "testing/stats_fixture.h"

namespace zota {
namespace {

using Json = nlohmann::json;

// Run once the framed page has loaded: what its layout came to, written into the harness.
constexpr std::string_view kMeasure = R"(<script>
window.addEventListener('load', () => {
  const frame = document.getElementById('page');
  const doc = frame.contentDocument;
  const width = doc.documentElement.clientWidth;
  const overflowing = [...doc.querySelectorAll('body *')]
      .filter(e => { const r = e.getBoundingClientRect(); return r.left < -0.5 || r.right > width + 0.5; })
      .map(e => e.tagName);
  const bars = id => [...doc.querySelectorAll('#' + id + ' rect.bar')]
      .map(r => r.getBoundingClientRect().height);
  const figures = id => [...doc.querySelectorAll('#' + id + ' tbody tr')]
      .map(tr => Number(tr.children[2].textContent.replace(/,/g, '')));
  // Chart texts that come within 1.5 pixels of another text or a bar, as "text/other". A text's
  // box is its line's less the room above and below its glyphs: across its line when turned.
  const pen = doc.createElement('canvas').getContext('2d');
  const inked = t => {
    const r = t.getBoundingClientRect();
    const style = frame.contentWindow.getComputedStyle(t);
    pen.font = style.fontSize + ' ' + style.fontFamily;
    const m = pen.measureText(t.textContent);
    const scale = t.ownerSVGElement.getScreenCTM().a;
    const above = (m.fontBoundingBoxAscent - m.actualBoundingBoxAscent) * scale;
    const below = (m.fontBoundingBoxDescent - m.actualBoundingBoxDescent) * scale;
    return t.classList.contains('turned')
        ? {left: r.left + above, right: r.right - below, top: r.top, bottom: r.bottom}
        : {left: r.left, right: r.right, top: r.top + above, bottom: r.bottom - below};
  };
  const near = (a, b) => a.left < b.right + 1.5 && b.left < a.right + 1.5 &&
      a.top < b.bottom + 1.5 && b.top < a.bottom + 1.5;
  const touching = [];
  for (const chart of doc.querySelectorAll('svg.chart')) {
    const texts = [...chart.querySelectorAll('text')];
    const boxes = [...texts.map(t => ({e: t, r: inked(t)})),
        ...[...chart.querySelectorAll('rect.bar')].map(e => ({e, r: e.getBoundingClientRect()}))];
    texts.forEach((t, i) => {
      boxes.forEach((b, j) => {
        if (j > i && near(boxes[i].r, b.r)) {
          touching.push(t.textContent + '/' + (j < texts.length ? b.e.textContent : 'bar'));
        }
      });
    });
  }
  // Names split inside a word: a word whose characters lie on more than one line.
  const split = [];
  for (const e of doc.querySelectorAll('td.name, h1')) {
    const node = e.firstChild;
    if (!node || node.nodeType !== Node.TEXT_NODE) continue;
    for (const m of node.data.matchAll(/[^ ]+/g)) {
      const range = doc.createRange();
      range.setStart(node, m.index);
      range.setEnd(node, m.index + m[0].length);
      const tops = new Set([...range.getClientRects()].map(r => Math.round(r.top)));
      if (tops.size > 1) split.push(m[0]);
    }
  }
  const texts = (id, selector) => [...doc.querySelectorAll('#' + id + ' ' + selector)]
      .map(e => e.textContent);
  const out = document.createElement('pre');
  out.id = 'measured';
  out.textContent = JSON.stringify({
    width, scroll_width: doc.documentElement.scrollWidth, overflowing,
    conference_bars: bars('conferences'), conference_figures: figures('conferences'),
    user_bars: bars('users'), user_figures: figures('users'), touching, split,
    conference_numbers: texts('conferences', 'tbody td:first-child'),
    conference_labels: texts('conferences', 'text.number'),
    header: doc.querySelector('header p').textContent});
  document.body.appendChild(out);
});
</script>)";

// The same for the history's page: each line chart's points, as heights above its axis, with the
// figures their titles give.
constexpr std::string_view kMeasureHistory = R"(<script>
window.addEventListener('load', () => {
  const frame = document.getElementById('page');
  const doc = frame.contentDocument;
  const width = doc.documentElement.clientWidth;
  const overflowing = [...doc.querySelectorAll('body *')]
      .filter(e => { const r = e.getBoundingClientRect(); return r.left < -0.5 || r.right > width + 0.5; })
      .map(e => e.tagName);
  const chart = id => {
    const axis = doc.querySelector('#' + id + ' line.axis').getBoundingClientRect();
    const base = axis.top + axis.height / 2;
    return [...doc.querySelectorAll('#' + id + ' circle.point')].map(c => {
      const r = c.getBoundingClientRect();
      const title = c.querySelector('title').textContent;
      return [base - (r.top + r.height / 2), Number(title.slice(title.lastIndexOf(': ') + 2).replace(/,/g, ''))];
    });
  };
  const out = document.createElement('pre');
  out.id = 'measured';
  out.textContent = JSON.stringify({
    width, scroll_width: doc.documentElement.scrollWidth, overflowing,
    conferences: chart('conferences'), users: chart('users'),
    all_time_rows: doc.querySelectorAll('#all-time tbody tr').length});
  document.body.appendChild(out);
});
</script>)";

// The page in a frame of `width` pixels: headless Chromium makes no window narrower than 500,
// and a frame is a viewport of its own, media queries included.
std::string Harness(const std::string& page, int width, std::string_view measure = kMeasure) {
  std::string escaped;
  for (char c : page) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return "<!DOCTYPE html>\n<html><body style=\"margin:0\"><iframe id=\"page\" style=\"width:" +
         std::to_string(width) + "px;height:3000px;border:0\" srcdoc=\"" + escaped +
         "\"></iframe>" + std::string(measure) + "</body></html>\n";
}

bool ChromiumAvailable() { return RunShell("command -v chromium >/dev/null 2>&1").status == 0; }

class ReportBrowserTest : public StatsFixture {
 protected:
  void SetUp() override {
    if (!ChromiumAvailable()) {
      GTEST_SKIP() << "chromium is not installed: no browser to lay the page out";
    }
    scratch_ = temp_.MakeDirectory("browser");
  }

  // Chromium run headless at `width` pixels; the profile is the test's own, so that tests run
  // side by side do not share one.
  ShellResult Chromium(int width, const std::string& arguments) {
    return RunShell(
        "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage --hide-scrollbars "
        "--user-data-dir=" +
        ShellQuote(scratch_ + "/profile") + " --window-size=" + std::to_string(width) + ",900 " +
        arguments + " 2>/dev/null");
  }

  Json Measure(const std::string& page, int width, std::string_view measure = kMeasure) {
    const std::string file = scratch_ + "/measured.html";
    WriteNativeFile(file, Harness(page, width, measure));
    ShellResult dom = Chromium(1400, "--dump-dom " + ShellQuote("file://" + file));
    const std::string open = "<pre id=\"measured\">";
    std::size_t at = dom.output.find(open);
    if (at == std::string::npos) return Json();
    at += open.size();
    // The text holds no markup; only its quotes come back escaped.
    std::string text = dom.output.substr(at, dom.output.find("</pre>", at) - at);
    for (std::size_t q; (q = text.find("&quot;")) != std::string::npos;) text.replace(q, 6, "\"");
    return Json::parse(text);
  }

  std::string scratch_;
};

// Each bar's height over its figure is the same for every bar of a chart.
void ExpectBarsFollowFigures(const Json& bars, const Json& figures, const std::string& what) {
  ASSERT_EQ(bars.size(), figures.size()) << what;
  ASSERT_FALSE(bars.empty()) << what;
  const double scale = bars[0].get<double>() / figures[0].get<double>();
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_NEAR(bars[i].get<double>(), figures[i].get<double>() * scale, 0.5) << what << " " << i;
  }
}

TEST_F(ReportBrowserTest, BarsFollowTheFiguresAndNothingOverflowsOnAPhoneOrADesktop) {
  // The widest content the page can get: names of the most characters the board keeps, with no
  // blank to break them at, and eight-digit figures.
  // User u reads u million messages in conference u and one in conference 1.
  std::vector<std::string> conferences, users;
  for (int n = 1; n <= 11; ++n) {
    conferences.push_back("Area " + std::to_string(n));
    users.push_back("User " + std::to_string(n));
  }
  conferences.push_back("TheConferenceWithTheLongestNameYetAtAll!");
  users.push_back("ACallerWithThirtyLettersAtAll!");
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  for (int u = 1; u <= 12; ++u) {
    WriteTally("ZOTA" + std::to_string(u) + ".DAT", {{u, 0, u * 1'000'000}, {1, 0, 1}});
  }
  const std::string page_file = scratch_ + "/report.html";
  ReportResult made =
      RunReport(files_, clock_, threads_, caller_dir_, {"--format", "html", "--output", page_file});
  ASSERT_EQ(made.exit_code, 0) << made.standard_error;
  const std::string page = ReadNativeFile(page_file);

  for (int width : {375, 1280}) {
    Json measured = Measure(page, width);
    ASSERT_TRUE(measured.is_object()) << width;
    EXPECT_EQ(measured["width"], width);
    EXPECT_EQ(measured["scroll_width"], width);
    EXPECT_EQ(measured["overflowing"], Json::array()) << width;
    EXPECT_EQ(measured["touching"], Json::array()) << width;
    ExpectBarsFollowFigures(measured["conference_bars"], measured["conference_figures"],
                            "conferences at " + std::to_string(width));
    ExpectBarsFollowFigures(measured["user_bars"], measured["user_figures"],
                            "users at " + std::to_string(width));
    EXPECT_EQ(measured["conference_figures"][0], 12'000'000) << width;
    EXPECT_EQ(measured["conference_figures"][9], 3'000'000) << width;
    EXPECT_GT(measured["conference_bars"][0].get<double>(), 100) << width;

    // The page as a visitor sees it; looked at by eye once, kept for a look after a change.
    const std::string shot = scratch_ + "/report-" + std::to_string(width) + ".png";
    Chromium(width, "--screenshot=" + ShellQuote(shot) + " " + ShellQuote("file://" + page_file));
    const std::string png = ReadNativeFile(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The width in the IHDR chunk, big-endian at offset 16.
    const auto byte = [&](int i) { return static_cast<unsigned char>(png[16 + i]); };
    EXPECT_EQ((byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3), width);
  }
}

// The numbers of the conferences as the JSON lists them, most read first.
Json ConferenceNumbers(const std::string& json) {
  Json numbers = Json::array();
  const Json document = Json::parse(json);
  for (const Json& c : document["conferences"]) {
    numbers.push_back(std::to_string(c["number"].get<int>()));
  }
  return numbers;
}

TEST_F(ReportBrowserTest, ABoardsConferencesAllListedKeepTheirLabelsApartAndTheirNamesWhole) {
  // A board's usual conference names, long ones among them, and its 26 conferences and 27 readers
  // all listed: figures of seven and eight digits, close to their neighbours, as a chart's labels
  // are.
  const std::vector<std::string> conferences = {"Announcements",
                                                "General Chat",
                                                "Programming Languages",
                                                "Hardware Help",
                                                "Software Exchange",
                                                "Sysop Corner",
                                                "Amateur Radio",
                                                "Movies and Television",
                                                "Music",
                                                "Science Fiction",
                                                "Games",
                                                "Politics and Current Affairs",
                                                "Humour",
                                                "Cooking",
                                                "Motoring",
                                                "Photography",
                                                "Genealogy",
                                                "Gardening",
                                                "International Correspondence",
                                                "Buy and Sell",
                                                "Job Offers",
                                                "Travel",
                                                "Books",
                                                "Astronomy",
                                                "Local News",
                                                "Files Requests"};
  std::vector<std::string> users;
  for (int n = 1; n <= 27; ++n) users.push_back("Caller Number " + std::to_string(n));
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  // User u reads in conference u figures that set the conferences out of their numbers' order;
  // user 27 a few in conference 1.
  for (int u = 1; u <= 26; ++u) {
    WriteTally("ZOTA" + std::to_string(u) + ".DAT", {{u, 0, 9000000 + (u * 7 % 26) * 321700 + u}});
  }
  WriteTally("ZOTA27.DAT", {{1, 0, 5}});
  ReportResult page =
      RunReport(files_, clock_, threads_, caller_dir_, {"--format", "html", "--top", "0"});
  ASSERT_EQ(page.exit_code, 0) << page.standard_error;
  const Json numbers = ConferenceNumbers(
      RunReport(files_, clock_, threads_, caller_dir_, {"--format", "json"}).standard_output);
  ASSERT_EQ(numbers.size(), 26u);
  ASSERT_NE(numbers[0], "1");

  for (int width : {375, 1280}) {
    Json measured = Measure(page.standard_output, width);
    ASSERT_TRUE(measured.is_object()) << width;
    EXPECT_EQ(measured["overflowing"], Json::array()) << width;
    EXPECT_EQ(measured["touching"], Json::array()) << width;
    // "Announcements" among them.
    EXPECT_EQ(measured["split"], Json::array()) << width;
    // Under every bar and in the table, the number a sysop knows the conference by.
    EXPECT_EQ(measured["conference_numbers"], numbers) << width;
    EXPECT_EQ(measured["conference_labels"], numbers) << width;
    EXPECT_EQ(measured["header"], "Message statistics from 07 Dec 1995 to 21 Dec 1995") << width;
    ExpectBarsFollowFigures(measured["conference_bars"], measured["conference_figures"],
                            "conferences at " + std::to_string(width));
  }
}

TEST_F(ReportBrowserTest, TheLabelsOfAHundredBarsAreThinnedUntilNoneTouch) {
  // Conference c read 100 * c + 5 times by user c: the most read is 100, the least 1.
  std::vector<std::string> conferences, users;
  for (int n = 1; n <= 100; ++n) {
    conferences.push_back("Area " + std::to_string(n));
    users.push_back("User " + std::to_string(n));
    WriteTally("ZOTA" + std::to_string(n) + ".DAT", {{n, 0, 100 * n + 5}});
  }
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  ReportResult page =
      RunReport(files_, clock_, threads_, caller_dir_, {"--format", "html", "--top", "0"});
  ASSERT_EQ(page.exit_code, 0) << page.standard_error;
  const Json numbers = ConferenceNumbers(
      RunReport(files_, clock_, threads_, caller_dir_, {"--format", "json"}).standard_output);

  for (int width : {375, 1280}) {
    Json measured = Measure(page.standard_output, width);
    ASSERT_TRUE(measured.is_object()) << width;
    EXPECT_EQ(measured["overflowing"], Json::array()) << width;
    EXPECT_EQ(measured["touching"], Json::array()) << width;
    EXPECT_EQ(measured["conference_numbers"], numbers) << width;
    // Every few bars' number, in the bars' order, evenly spaced.
    const Json& labels = measured["conference_labels"];
    ASSERT_GT(labels.size(), 10u) << width;
    ASSERT_LT(labels.size(), 50u) << width;
    std::vector<std::size_t> at;
    for (const Json& label : labels) {
      at.push_back(std::find(numbers.begin(), numbers.end(), label) - numbers.begin());
    }
    for (std::size_t i = 1; i < at.size(); ++i) {
      EXPECT_EQ(at[i] - at[i - 1], at[1] - at[0]) << width << " " << labels[i];
    }
  }
}

TEST_F(ReportBrowserTest, TheHistoryFollowsTheFiguresAndNothingOverflowsOnAPhoneOrADesktop) {
  if (RunShell("command -v sqlite3 >/dev/null 2>&1").status != 0) {
    GTEST_SKIP() << "sqlite3 is not installed";
  }
  // The widest names the board keeps, without a blank, and eight-digit figures, over twelve
  // periods; in period p user u reads (u + p) million messages in conference u, and one in 1.
  std::vector<std::string> conferences, users;
  for (int n = 1; n <= 6; ++n) {
    conferences.push_back("Area " + std::to_string(n));
    users.push_back("User " + std::to_string(n));
  }
  conferences.push_back("TheConferenceWithTheLongestNameYetAtAll!");
  users.push_back("ACallerWithThirtyLettersAtAll!");
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  const std::string database = scratch_ + "/history.db";
  for (int p = 1; p <= 12; ++p) {
    WriteResetDate(35040.5 + 31 * p);
    for (int u = 1; u <= 7; ++u) {
      WriteTally("ZOTA" + std::to_string(u) + ".DAT",
                 {{u, 0, ((u + p) % 9) * 1'000'000 + u}, {1, 0, 1}});
    }
    if (p == 12) break;  // the running period
    ASSERT_EQ(RunReport(files_, clock_, threads_, caller_dir_, {"--archive", database}).exit_code,
              0);
  }
  const std::string page_file = scratch_ + "/history.html";
  ReportResult made = RunReport(files_, clock_, threads_, caller_dir_,
                                {"--history", database, "--format", "html", "--output", page_file});
  ASSERT_EQ(made.exit_code, 0) << made.standard_error;
  const std::string page = ReadNativeFile(page_file);

  for (int width : {375, 1280}) {
    Json measured = Measure(page, width, kMeasureHistory);
    ASSERT_TRUE(measured.is_object()) << width;
    EXPECT_EQ(measured["width"], width);
    EXPECT_EQ(measured["scroll_width"], width);
    EXPECT_EQ(measured["overflowing"], Json::array()) << width;
    EXPECT_EQ(measured["all_time_rows"], 10) << width;
    for (const char* chart : {"conferences", "users"}) {
      const Json& points = measured[chart];
      ASSERT_EQ(points.size(), 5u * 12u) << chart << " at " << width;
      double largest_height = 0, largest_figure = 0;
      for (const Json& point : points) {
        largest_height = std::max(largest_height, point[0].get<double>());
        largest_figure = std::max(largest_figure, point[1].get<double>());
      }
      EXPECT_GT(largest_height, width < 500 ? 100 : 200) << chart << " at " << width;
      for (const Json& point : points) {
        EXPECT_NEAR(point[0].get<double>(),
                    point[1].get<double>() / largest_figure * largest_height, 0.6)
            << chart << " at " << width;
      }
    }
    const std::string shot = scratch_ + "/history-" + std::to_string(width) + ".png";
    Chromium(width, "--screenshot=" + ShellQuote(shot) + " " + ShellQuote("file://" + page_file));
    EXPECT_GT(ReadNativeFile(shot).size(), 24u);
  }
}

}  // namespace
}  // namespace zota
