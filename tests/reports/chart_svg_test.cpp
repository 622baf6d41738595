// The chart of a night as an SVG picture, read back with expat: a well-formed document with a
// panel per night, bars, middles and the dark part where the report's times put them on the
// picture's own hour labels, the altitude curve at the report's altitude when the star rises or
// sets, names of any bytes as text, the hours of a clock that changes, a night without a dark part.
#include "reports/chart_svg.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "catalog/catalog_reader.h"
#include "reports/night_report.h"
#include "support/catalog_lines.h"
#include "text/code_page.h"
#include "true_sky_fixture.h"

namespace nokturn::reports {
namespace {

using astro::DayFromDate;
using astro::VisibilityMode;
using truesky::LinesOf;
using truesky::SkyAt;
using truesky::TableOf;

// The document as a tree.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // the character data directly inside
  std::vector<std::unique_ptr<Element>> children;

  bool HasClass(std::string_view word) const {
    const auto found = attributes.find("class");
    if (found == attributes.end()) return false;
    std::istringstream words(found->second);
    for (std::string w; words >> w;) {
      if (w == word) return true;
    }
    return false;
  }
  double Number(const std::string& attribute) const {
    const auto found = attributes.find(attribute);
    EXPECT_NE(found, attributes.end()) << name << " has no " << attribute;
    return found == attributes.end() ? std::nan("") : std::stod(found->second);
  }
  // The elements below this one with the class, in document order.
  std::vector<const Element*> All(std::string_view cssClass) const {
    std::vector<const Element*> found;
    for (const auto& child : children) {
      if (child->HasClass(cssClass)) found.push_back(child.get());
      const std::vector<const Element*> below = child->All(cssClass);
      found.insert(found.end(), below.begin(), below.end());
    }
    return found;
  }
  const Element* First(std::string_view cssClass) const {
    const std::vector<const Element*> found = All(cssClass);
    return found.empty() ? nullptr : found.front();
  }
};

struct Parsed {
  std::unique_ptr<Element> root;
  std::string error;  // empty when the document is well-formed
};

Parsed Parse(const std::string& svg) {
  struct State {
    std::unique_ptr<Element> root;
    std::vector<Element*> open;
  } state;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& s = *static_cast<State*>(data);
        auto element = std::make_unique<Element>();
        element->name = name;
        for (int i = 0; attributes[i] != nullptr; i += 2) element->attributes[attributes[i]] = attributes[i + 1];
        Element* made = element.get();
        if (s.open.empty()) {
          s.root = std::move(element);
        } else {
          s.open.back()->children.push_back(std::move(element));
        }
        s.open.push_back(made);
      },
      [](void* data, const XML_Char*) { static_cast<State*>(data)->open.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<State*>(data);
    if (!s.open.empty()) s.open.back()->text.append(text, static_cast<std::size_t>(length));
  });
  Parsed parsed;
  if (XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), XML_TRUE) == XML_STATUS_ERROR) {
    parsed.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                   std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  parsed.root = std::move(state.root);
  return parsed;
}

// The report's minima of a night, read back: mark, name as one would type it, the instants as
// night hours (the clock's hours, continued past midnight), rise and set (nan for a word or
// "--.--").
struct ReportMinimum {
  char mark;
  std::string name;
  double begin, middle, end, rise, set;
};

double HoursOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || text.size() != dot + 3 || text[dot + 1] == '-') return std::nan("");
  return std::stod(std::string(text.substr(0, dot))) + std::stod(std::string(text.substr(dot + 1))) / 60;
}
double NightHourOf(double hours) { return hours < 12 ? hours + 24 : hours; }

std::string TypedName(std::string_view name) {
  std::string typed;
  std::istringstream words{std::string(name)};
  for (std::string w; words >> w;) typed += (typed.empty() ? "" : " ") + w;
  return typed;
}

std::vector<ReportMinimum> ReportMinima(const std::vector<std::string>& lines) {
  std::vector<ReportMinimum> minima;
  // The star lines follow the separator (under the true sky the site's and the Moon's lines come
  // before it too).
  std::size_t first = 0;
  while (first < lines.size() && !lines[first].starts_with("---")) ++first;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    ReportMinimum m{l[0],
                    TypedName(l.substr(2, 9)),
                    NightHourOf(HoursOf(l.substr(19, 5))),
                    NightHourOf(HoursOf(l.substr(28, 5))),
                    NightHourOf(HoursOf(l.substr(37, 5))),
                    NightHourOf(HoursOf(l.substr(59, 10))),
                    NightHourOf(HoursOf(l.substr(69)))};
    if (m.begin > m.middle) m.begin -= 24;
    if (m.end < m.middle) m.end += 24;
    minima.push_back(m);
  }
  std::stable_sort(minima.begin(), minima.end(), [](const auto& a, const auto& b) { return a.middle < b.middle; });
  return minima;
}

// The picture's hours: x = a + b x night hour, from the first and the last label above the rows.
struct HourScale {
  double a = 0, b = 0;
  double X(double nightHour) const { return a + b * nightHour; }
};

HourScale ScaleOf(const Element& panel) {
  std::vector<const Element*> labels = panel.All("label");
  const double top = labels.front()->Number("y");
  std::erase_if(labels, [top](const Element* e) { return e->Number("y") != top; });
  std::vector<double> hours;
  for (const Element* label : labels) hours.push_back(std::stod(label->text));
  for (std::size_t i = 1; i < hours.size(); ++i) {
    while (hours[i] < hours[i - 1]) hours[i] += 24;
  }
  HourScale scale;
  scale.b = (labels.back()->Number("x") - labels.front()->Number("x")) / (hours.back() - hours.front());
  scale.a = labels.front()->Number("x") - scale.b * NightHourOf(hours.front());
  return scale;
}

// The polyline's y at x, between its points.
double CurveYAt(const Element& polyline, double x) {
  std::istringstream points(polyline.attributes.at("points"));
  double x0 = std::nan(""), y0 = 0;
  for (std::string point; points >> point;) {
    const double px = std::stod(point.substr(0, point.find(',')));
    const double py = std::stod(point.substr(point.find(',') + 1));
    if (px >= x && !std::isnan(x0)) return y0 + (py - y0) * (x - x0) / (px - x0);
    x0 = px;
    y0 = py;
  }
  return std::nan("");
}

const std::string kFourStars = support::kThreeStars + support::kTwDraRow;
const NightSettings kEveryMinimum{20, VisibilityMode::kEveryMinimum, ColumnMode::kNone};

TEST(ChartSvg, IsAWellFormedPictureWithAPanelPerNight) {
  const std::string svg =
      NightChartSvg(TableOf(kFourStars), DayFromDate(30, 12, 2026), DayFromDate(1, 1, 2027), kEveryMinimum);
  ASSERT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.substr(0, 80);
  const Parsed parsed = Parse(svg);
  ASSERT_EQ(parsed.error, "");
  const Element& root = *parsed.root;
  EXPECT_EQ(root.name, "svg");
  EXPECT_EQ(root.attributes.at("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(root.attributes.at("viewBox"), "0 0 1000 " + root.attributes.at("height"));
  const std::vector<const Element*> panels = root.All("panel");
  ASSERT_EQ(panels.size(), 3u);
  // The real dates, where the classic report counts on to 31/32.12.
  const std::vector<std::string> titles = {"Noc ST 30./31. 12. 2026 · tma 17.24 – 06.35 · h = 20°",
                                           "Noc ČT 31. 12. 2026/1. 1. 2027 · tma 17.24 – 06.35 · h = 20°",
                                           "Noc PÁ 1./2. 1. 2027 · tma 17.25 – 06.34 · h = 20°"};
  double bottom = 0;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(panels[i]->First("title")->text, titles[i]);
    EXPECT_EQ(panels[i]->First("sky")->text, "Klasická obloha: 49,5° s. š., hodiny UT+1");
    // The panels follow one another, the last one inside the picture.
    EXPECT_GT(panels[i]->First("title")->Number("y"), bottom);
    for (const Element* legend : panels[i]->All("legend")) {
      for (const auto& item : legend->children) {
        if (item->name == "text") bottom = std::max(bottom, item->Number("y"));
      }
    }
  }
  EXPECT_LT(bottom, root.Number("height"));
  // Nothing is fetched: no images, scripts or links.
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
}

// On the picture's own hour labels, each row of a night is a minimum of the report, in the order
// of the middles: its name, bars from its start to its end (cut at the axis's ends) coloured by the
// report's mark, pale while the star is below the altitude, the middle's line; the dark part
// shaded from the end of evening twilight to the start of morning twilight; the curve of the
// altitude passes the dashed line of the report's altitude where the star rises or sets.
TEST(ChartSvg, RowsStandWhereTheReportsTimesPutThemOnTheHourLabels) {
  catalog::StarTable bundled;
  ASSERT_EQ(catalog::LoadCatalogFile(bundled, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings prague = SkyAt(50.08, 14.42, 0, "Europe/Prague", -12, sky::EpochScale::kHjd);
  const struct {
    const char* name;
    astro::DayValue night;
    const TrueSkySettings* sky;
    VisibilityMode visibility;
  } cases[] = {
      {"classic, 24 December", DayFromDate(24, 12, 2026), nullptr, VisibilityMode::kEveryMinimum},
      {"classic, 21 June", DayFromDate(21, 6, 2027), nullptr, VisibilityMode::kStarUp},
      {"Prague, 24 December", DayFromDate(24, 12, 2026), &prague, VisibilityMode::kEveryMinimum},
      {"Prague, 5 September", DayFromDate(5, 9, 2027), &prague, VisibilityMode::kWholeOnly},
  };
  int curvesChecked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NightSettings settings{20, c.visibility, ColumnMode::kRiseSet};
    MemoryReportPort report;
    if (c.sky != nullptr) {
      NightRangeReport(report, bundled, c.night, c.night, settings, *c.sky);
    } else {
      NightRangeReport(report, bundled, c.night, c.night, settings);
    }
    const std::vector<std::string> lines = LinesOf(report.text());
    const std::string svg = c.sky != nullptr ? NightChartSvg(bundled, c.night, c.night, settings, *c.sky)
                                             : NightChartSvg(bundled, c.night, c.night, settings);
    const Parsed parsed = Parse(svg);
    ASSERT_EQ(parsed.error, "");
    const Element& panel = *parsed.root->First("panel");
    const HourScale scale = ScaleOf(panel);
    // The report's times are cut to the minute; the picture's coordinates are rounded to 0.1.
    const double kPixelTolerance = scale.b / 60 + 0.2;
    // The date line, indented by the columns.
    const std::string& dateLine = lines[c.sky != nullptr ? 1 : 0];
    const double evening = NightHourOf(HoursOf(dateLine.substr(43, 5)));
    const double morning = NightHourOf(HoursOf(dateLine.substr(51, 5)));
    const Element& dark = *panel.First("dark");
    EXPECT_NEAR(dark.Number("x"), scale.X(evening), kPixelTolerance);
    EXPECT_NEAR(dark.Number("x") + dark.Number("width"), scale.X(morning), kPixelTolerance);
    const double left = panel.First("axis")->Number("x1");
    const double right = panel.First("axis")->Number("x2");

    const std::vector<ReportMinimum> minima = ReportMinima(lines);
    const std::vector<const Element*> rows = panel.All("row");
    ASSERT_EQ(rows.size(), minima.size());
    ASSERT_GE(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Element& row = *rows[i];
      // Minima of the same minute come in either order.
      ReportMinimum m = minima[i];
      for (const ReportMinimum& same : minima) {
        if (same.middle == minima[i].middle && same.name == row.First("name")->text) m = same;
      }
      SCOPED_TRACE(m.name + " at " + std::to_string(m.middle));
      ASSERT_EQ(row.First("name")->text, m.name);
      const std::vector<const Element*> bars = row.All("bar");
      ASSERT_FALSE(bars.empty());
      const char* colour = m.mark == ' ' ? "none" : m.mark == '+' ? "partial" : "full";
      double from = right, to = left;
      for (const Element* bar : bars) {
        EXPECT_TRUE(bar->HasClass(colour));
        from = std::min(from, bar->Number("x"));
        to = std::max(to, bar->Number("x") + bar->Number("width"));
        // Pale exactly where the star is below the altitude (away from its rise and set).
        const double mid = (bar->Number("x") + bar->Number("width") / 2 - scale.a) / scale.b;
        if (!std::isnan(m.rise) && !std::isnan(m.set) && std::abs(mid - m.rise) > 0.05 &&
            std::abs(mid - m.set) > 0.05) {
          EXPECT_EQ(bar->HasClass("up"), astro::StarUpAt(mid, m.rise, m.set));
        }
      }
      if (!std::isnan(m.begin)) {
        EXPECT_NEAR(from, std::clamp(scale.X(m.begin), left, right), kPixelTolerance);
      }
      if (!std::isnan(m.end)) {
        EXPECT_NEAR(to, std::clamp(scale.X(m.end), left, right), kPixelTolerance);
      }
      EXPECT_NEAR(row.First("middle")->Number("x1"), scale.X(m.middle), kPixelTolerance);

      const Element& curve = *row.First("altitude");
      const Element& limit = *row.First("limit");
      for (const double crossing : {m.rise, m.set}) {
        if (std::isnan(crossing) || scale.X(crossing) <= left || scale.X(crossing) >= right) continue;
        EXPECT_NEAR(CurveYAt(curve, scale.X(crossing)), limit.Number("y1"), 0.5);
        ++curvesChecked;
      }
    }
  }
  EXPECT_GT(curvesChecked, 20);
}

// A row of the picture or a star line of the report: the star, and whether the minimum is a
// secondary one and near the Moon.
struct RowMarks {
  std::string name;
  bool secondary = false;
  bool moonNear = false;
  auto operator<=>(const RowMarks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RowMarks& row) {
  return out << row.name << (row.secondary ? " secondary" : "") << (row.moonNear ? " moon" : "");
}

// A secondary minimum's bars have their own style and its name the report's "²"; a minimum near
// the Moon has its "M"; the legend tells either where the panel has one, and the rows are those the
// report lists, marked as it marks them.
TEST(ChartSvg, SecondaryMinimaAndThoseNearTheMoonAreMarkedAsInTheReport) {
  catalog::StarTable bundled;
  ASSERT_EQ(catalog::LoadCatalogFile(bundled, std::string(NOKTURN_SOURCE_DIR) + "data/katal.dat").stop,
            catalog::CatalogStop::kEndOfFile);
  const TrueSkySettings brno = SkyAt(49.2, 16.6, 300, "Europe/Prague");
  const astro::DayValue night = DayFromDate(24, 12, 2026);  // the Moon nearly full, up all night
  const struct {
    const char* what;
    const TrueSkySettings* sky;
    bool secondary;
    double moonDistance;
  } cases[] = {
      {"classic, secondary", nullptr, true, 0},
      {"true, secondary", &brno, true, 0},
      {"true, primary", &brno, false, 0},
      {"true, secondary, Moon 40", &brno, true, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NightSettings settings{20, VisibilityMode::kEveryMinimum, ColumnMode::kNone, c.secondary};
    settings.moonDistanceDegrees = c.moonDistance;
    MemoryReportPort report;
    std::string svg;
    if (c.sky != nullptr) {
      NightRangeReport(report, bundled, night, night, settings, *c.sky);
      svg = NightChartSvg(bundled, night, night, settings, *c.sky);
    } else {
      NightRangeReport(report, bundled, night, night, settings);
      svg = NightChartSvg(bundled, night, night, settings);
    }
    std::vector<RowMarks> listed;
    const std::vector<std::string> lines = LinesOf(report.text());
    std::size_t first = 0;
    while (first < lines.size() && !lines[first].starts_with("---")) ++first;
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
      listed.push_back(
          {text::Utf8FromKamenicky(TypedName(lines[i].substr(2, 9))), lines[i][1] == '\xfd', lines[i][16] == 'M'});
    }

    const Parsed parsed = Parse(svg);
    ASSERT_EQ(parsed.error, "");
    std::vector<RowMarks> drawn;
    for (const Element* row : parsed.root->All("row")) {
      RowMarks marks;
      marks.name = row->First("name")->text;
      marks.secondary = marks.name.ends_with(" ²");
      if (marks.secondary) marks.name.resize(marks.name.size() - std::string_view(" ²").size());
      const std::vector<const Element*> bars = row->All("bar");
      ASSERT_FALSE(bars.empty()) << marks.name;
      for (const Element* bar : bars) EXPECT_EQ(bar->HasClass("secondary"), marks.secondary) << marks.name;
      const Element* moon = row->First("moon");
      marks.moonNear = moon != nullptr;
      if (moon != nullptr) {
        EXPECT_EQ(moon->text, "M");
        EXPECT_LT(moon->Number("x"), row->All("bar").front()->Number("x"));
      }
      drawn.push_back(marks);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, listed);

    const auto any = [&drawn](bool RowMarks::*mark) {
      return std::any_of(drawn.begin(), drawn.end(), [mark](const RowMarks& row) { return row.*mark; });
    };
    EXPECT_EQ(any(&RowMarks::secondary), c.secondary);
    // The Moon's mark within 30 degrees under the true sky, none where its distance leaves them out.
    EXPECT_EQ(any(&RowMarks::moonNear), c.sky != nullptr && c.moonDistance == 0);
    std::vector<std::string> legend;
    for (const auto& item : parsed.root->First("legend")->children) {
      if (item->name == "text") legend.push_back(item->text);
    }
    const auto told = [&legend](std::string_view text) {
      return std::find(legend.begin(), legend.end(), text) != legend.end();
    };
    EXPECT_EQ(told("sekundární minimum"), any(&RowMarks::secondary));
    EXPECT_EQ(told("blízko Měsíce"), any(&RowMarks::moonNear));
    const std::vector<const Element*> samples = parsed.root->First("legend")->All("secondary");
    EXPECT_EQ(samples.size(), any(&RowMarks::secondary) ? 1u : 0u);
  }
}

TEST(ChartSvg, NamesOfAnyBytesAreTextOfTheirCharacters) {
  // A name with markup's own characters, a control byte, a Czech letter and blanks between.
  const std::string catalog = std::string("A&<\"\x01  \x80") + "a 9.0 9.8 52500.3986 0.3319 1.6 23.19 37 1\r\n";
  const std::string svg =
      NightChartSvg(TableOf(catalog), DayFromDate(24, 12, 2026), DayFromDate(24, 12, 2026), kEveryMinimum);
  const Parsed parsed = Parse(svg);
  ASSERT_EQ(parsed.error, "") << svg;
  const std::vector<const Element*> names = parsed.root->All("name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0]->text, "A&<\"☺ Ča");
  EXPECT_TRUE(parsed.root->First("row")->children.front()->text.starts_with("A&<\"☺ Ča: ")) << "the tooltip";
}

TEST(ChartSvg, TheHoursFollowTheZonesClock) {
  const TrueSkySettings prague = SkyAt(50.08, 14.42, 0, "Europe/Prague");
  const struct {
    astro::DayValue night;
    std::vector<int> hours;
  } cases[] = {
      {DayFromDate(24, 10, 2026), {18, 19, 20, 21, 22, 23, 0, 1, 2, 2, 3, 4, 5, 6}},
      {DayFromDate(28, 3, 2026), {19, 20, 21, 22, 23, 0, 1, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Parse(NightChartSvg(catalog::StarTable{}, c.night, c.night, kEveryMinimum, prague));
    ASSERT_EQ(parsed.error, "");
    const Element& panel = *parsed.root->First("panel");
    std::vector<int> hours;
    const std::vector<const Element*> labels = panel.All("label");
    for (const Element* label : labels) {
      if (label->Number("y") == labels.front()->Number("y")) hours.push_back(std::stoi(label->text));
    }
    EXPECT_EQ(hours, c.hours);
    EXPECT_EQ(panel.First("sky")->text,
              "Místo 50,08° s. š., 14,42° v. d., 0 m · pásmo Europe/Prague · Slunce −12° · epochy JD");
  }
}

TEST(ChartSvg, ANightWithoutADarkPartSaysWhyAndHasNoAxis) {
  const TrueSkySettings helsinki = SkyAt(60.2, 24.9, 0, "Europe/Helsinki", -18);
  const astro::DayValue night = DayFromDate(21, 6, 2026);
  const Parsed parsed = Parse(NightChartSvg(TableOf(kFourStars), night, night, kEveryMinimum, helsinki));
  ASSERT_EQ(parsed.error, "");
  const Element& panel = *parsed.root->First("panel");
  EXPECT_EQ(panel.First("title")->text, "Noc NE 21./22. 6. 2026 · bílá noc, tma nenastane · h = 20°");
  EXPECT_EQ(panel.First("axis"), nullptr);
  EXPECT_EQ(panel.First("row"), nullptr);
  EXPECT_GT(parsed.root->Number("height"), panel.First("sky")->Number("y"));
}

}  // namespace
}  // namespace nokturn::reports
