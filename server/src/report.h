#pragma once
// "admin report": one self-contained HTML page (no scripts, no outside files) with charts
// drawn as inline SVG: players and sign-ins per day, levels completed per day, events by name,
// ad impressions and clicks per day and each ad creative's figures.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "server_context.h"

namespace brenvik::server {

using Series = std::vector<std::pair<std::string, long long>>;

// A section another feature adds to the report (its own charts), appended after ours.
struct ReportSection {
    std::string title;
    std::string html;  // already escaped
};

std::string HtmlEscape(const std::string& text);
// A bar chart of one value per day over the last `days` days (days without data show 0).
std::string DailyBarChart(const Series& perDay, long long today, int days, const std::string& colour);
// Horizontal bars, one per label.
std::string LabelBarChart(const Series& values, const std::string& colour);

std::string BuildReport(ServerContext& ctx, int days, const std::vector<ReportSection>& extra = {});
void WriteReport(ServerContext& ctx, const std::filesystem::path& out, int days);

}  // namespace brenvik::server
