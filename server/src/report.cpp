#include "report.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "clock.h"
#include "settings.h"

namespace brenvik::server {

// Escapes both kinds of quotes as well, so the result also fits inside an attribute value. Apply
// it once: a second pass would turn "&lt;" into "&amp;lt;".
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Expects today in seconds and draws the given number of days up to and including it, oldest at
// the left. Entries of perDay outside that range are ignored.
std::string DailyBarChart(const Series& perDay, long long today, int days, const std::string& colour) {
    std::map<std::string, long long> byDay(perDay.begin(), perDay.end());
    std::vector<std::pair<std::string, long long>> bars;
    for (int i = days - 1; i >= 0; --i) {
        std::string day = UtcDay(today - static_cast<long long>(i) * 86400);
        // The stores leave out days without rows; they become zero here so that the bars keep
        // their even spacing in time.
        bars.emplace_back(day, byDay.count(day) ? byDay[day] : 0);
    }
    // Starts at 1 so that a chart of zeros doesn't divide by zero below.
    long long top = 1;
    for (const auto& [day, n] : bars) top = std::max(top, n);
    // Leaves 44 at the left for the scale and 30 below for the dates, so the tallest bar is 220 -
    // 30 - 12 = 178 high.
    const int width = 720, height = 220, left = 44, bottom = 30, plotH = height - bottom - 12;
    const double step = static_cast<double>(width - left - 8) / static_cast<double>(bars.size());
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "' role='img'>";
    svg << "<line x1='" << left << "' y1='" << height - bottom << "' x2='" << width - 8 << "' y2='"
        << height - bottom << "' stroke='#999'/>";
    svg << "<text x='" << left - 6 << "' y='18' text-anchor='end' font-size='11'>" << top << "</text>";
    svg << "<text x='" << left - 6 << "' y='" << height - bottom << "' text-anchor='end' font-size='11'>0</text>";
    for (size_t i = 0; i < bars.size(); ++i) {
        const auto& [day, n] = bars[i];
        // SVG's y grows downwards, so a bar starts at the base line minus its height: with n 5 and
        // top 10, h is 89 and y is 190 - 89 = 101.
        double h = static_cast<double>(plotH) * static_cast<double>(n) / static_cast<double>(top);
        // Each bar takes the middle 70 % of its step, with a gap of 15 % on either side.
        double x = left + step * static_cast<double>(i) + step * 0.15;
        svg << "<rect x='" << x << "' y='" << (height - bottom - h) << "' width='" << step * 0.7
            << "' height='" << h << "' fill='" << colour << "'><title>" << HtmlEscape(day) << ": " << n
            << "</title></rect>";
        // Labels about six bars and the last one, so that the dates don't overlap: 30 days give
        // indexes 0, 5, 10, 15, 20, 25 and 29. Below 12 days each bar has a label; the max keeps
        // the divisor from being 0 below 6.
        if (i % std::max<size_t>(1, bars.size() / 6) == 0 || i + 1 == bars.size())
            svg << "<text x='" << x + step * 0.35 << "' y='" << height - 12
                << "' text-anchor='middle' font-size='10'>" << HtmlEscape(day.substr(5)) << "</text>";
    }
    svg << "</svg>";
    return svg.str();
}

// Draws one row per entry in the order given, and the picture grows with the number of rows.
std::string LabelBarChart(const Series& values, const std::string& colour) {
    if (values.empty()) return "<p class='none'>No data yet.</p>";
    long long top = 1;
    for (const auto& [label, n] : values) top = std::max(top, n);
    const int rowH = 22, labelW = 160, barW = 480;
    const int height = rowH * static_cast<int>(values.size()) + 8;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << labelW + barW + 80 << "' height='"
        << height << "' role='img'>";
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& [label, n] = values[i];
        int y = static_cast<int>(i) * rowH + 4;
        // The largest value fills all 480: with n 3 and top 12 the bar is 120 wide. The 80 added
        // to the picture's width leaves room for the number after the longest bar.
        double w = static_cast<double>(barW) * static_cast<double>(n) / static_cast<double>(top);
        svg << "<text x='" << labelW - 8 << "' y='" << y + 15 << "' text-anchor='end' font-size='12'>"
            << HtmlEscape(label) << "</text>";
        svg << "<rect x='" << labelW << "' y='" << y << "' width='" << w << "' height='" << rowH - 6
            << "' fill='" << colour << "'/>";
        svg << "<text x='" << labelW + w + 6 << "' y='" << y + 15 << "' font-size='12'>" << n << "</text>";
    }
    svg << "</svg>";
    return svg.str();
}

namespace {
// One decimal, so 3 of 40 gives "7.5 %". Without impressions there is no rate, and "-" avoids the
// division by zero.
std::string Percent(long long part, long long whole) {
    if (whole <= 0) return "-";
    std::ostringstream out;
    out.precision(1);
    out << std::fixed << 100.0 * static_cast<double>(part) / static_cast<double>(whole) << " %";
    return out.str();
}

// The house ads: impressions and clicks per day, and every creative's figures since it was
// added (a click rate of clicks over impressions).
std::string AdsSection(ServerContext& ctx, const Series& impressions, const Series& clicks, long long now,
                       int days) {
    std::ostringstream html;
    html << "<h2>Ad impressions per day</h2>" << DailyBarChart(impressions, now, days, "#d35f7a");
    html << "<h2>Ad clicks per day</h2>" << DailyBarChart(clicks, now, days, "#b0487f");
    html << "<h2>Ads by creative (all time)</h2>";
    // These figures cover all time, unlike the charts above, so their sums need not match the
    // totals for the chosen days.
    std::vector<AdFigures> figures = ctx.ads.Figures();
    if (figures.empty()) return html.str() + "<p class='none'>No ads yet.</p>";
    html << "<table><tr><th>Kind</th><th>Caption</th><th>Impressions</th><th>Clicks</th><th>Click rate</th>"
            "<th>Rewards</th></tr>";
    for (const AdFigures& f : figures)
        html << "<tr><td>" << HtmlEscape(f.kind) << "</td><td>" << HtmlEscape(f.caption) << "</td><td>"
             << f.impressions << "</td><td>" << f.clicks << "</td><td>" << Percent(f.clicks, f.impressions)
             << "</td><td>" << f.rewards << "</td></tr>";
    html << "</table>";
    return html.str();
}

long long Total(const Series& s) {
    long long t = 0;
    for (const auto& [k, n] : s) t += n;
    return t;
}

// The most frequent names and the rest as one line: anyone may send events under any name,
// and a flood of made-up names must not make the report as long as the flood.
constexpr size_t kTopNames = 20;
Series TopNames(const Series& byName) {
    if (byName.size() <= kTopNames + 1) return byName;
    Series top(byName.begin(), byName.begin() + kTopNames);
    const Series rest(byName.begin() + kTopNames, byName.end());
    top.emplace_back(std::to_string(rest.size()) + " other names", Total(rest));
    return top;
}
}  // namespace

std::string BuildReport(ServerContext& ctx, int days, const std::vector<ReportSection>& extra) {
    const long long now = ctx.clock();
    Series players = ctx.players.NewPlayersPerDay(days);
    Series signIns = ctx.players.SignInsPerDay(days);
    Series levels = ctx.events.PerDay("level finished", days);
    Series byName = ctx.events.ByName(days);
    Series adImpressions = ctx.ads.PerDay("impression", days);
    Series adClicks = ctx.ads.PerDay("click", days);
    std::ostringstream html;
    html << "<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'><title>Brenvik server report</title>"
            "<style>body{font-family:sans-serif;margin:2em;color:#222;max-width:60em}"
            "h2{margin-top:1.6em;font-size:1.15em}.sum{color:#555}.none{color:#888}"
            "table{border-collapse:collapse}td,th{padding:2px 12px 2px 0;text-align:left}</style></head><body>";
    html << "<h1>Brenvik server report</h1><p class='sum'>Last " << days << " days to "
         << HtmlEscape(UtcDay(now)) << " (UTC), made " << HtmlEscape(UtcDateTime(now)) << ".</p>";
    html << "<table><tr><td>New players</td><td>" << Total(players) << "</td></tr><tr><td>Sign-ins</td><td>"
         << Total(signIns) << "</td></tr><tr><td>Levels completed</td><td>" << Total(levels)
         << "</td></tr><tr><td>Events</td><td>" << Total(byName) << "</td></tr><tr><td>Ad impressions</td><td>"
         << Total(adImpressions) << "</td></tr><tr><td>Ad clicks</td><td>" << Total(adClicks)
         << "</td></tr></table>";
    html << "<h2>New players per day</h2>" << DailyBarChart(players, now, days, "#3b7dd8");
    html << "<h2>Sign-ins per day</h2>" << DailyBarChart(signIns, now, days, "#2a9d8f");
    html << "<h2>Levels completed per day</h2>" << DailyBarChart(levels, now, days, "#e9a23b");
    html << "<h2>Events by name</h2>" << LabelBarChart(TopNames(byName), "#8e6cc9");
    html << AdsSection(ctx, adImpressions, adClicks, now, days);
    for (const ReportSection& s : extra) html << "<h2>" << HtmlEscape(s.title) << "</h2>" << s.html;
    html << "</body></html>\n";
    return html.str();
}

void WriteReport(ServerContext& ctx, const std::filesystem::path& out, int days) {
    // The whole page is built before the file is written, so a query that throws leaves an
    // existing report untouched.
    WriteFileAtomically(out, BuildReport(ctx, days), false);
}

}  // namespace brenvik::server
