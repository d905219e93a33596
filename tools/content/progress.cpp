/*
 * Reports how far a long run has got, redrawing one line on a terminal and printing separate lines
 * elsewhere. Update stores the count and Done uses it again, so the closing line shows the last
 * count given to Update. Both get their text from Line, and a second Done does nothing.
 */
#include "content/progress.h"

#include <unistd.h>

namespace brenvik {

// lastDraw_ is set a second before start_, so the first Update is drawn at once; start_ must
// therefore stay declared before it.
Progress::Progress(std::string what, long total, std::FILE* out)
    : what_(std::move(what)),
      total_(total),
      out_(out),
      interactive_(isatty(fileno(out)) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_ - std::chrono::seconds(1)) {}

Progress::~Progress() {
    if (!finished_ && interactive_) std::fputc('\n', out_);
}

std::string Progress::Line(long done, const std::string& detail) const {
    std::string line = what_ + " " + std::to_string(done);
    if (total_ > 0)
        line += "/" + std::to_string(total_) + " (" + std::to_string(done * 100 / total_) + "%)";
    if (!detail.empty()) line += " " + detail;
    return line;
}

void Progress::Update(long done, const std::string& detail) {
    done_ = done;
    auto now = std::chrono::steady_clock::now();
    if (interactive_) {
        // A redraw every 50 ms at most: a terminal is slow next to the work.
        if (now - lastDraw_ < std::chrono::milliseconds(50) && done != total_) return;
        lastDraw_ = now;
        std::fprintf(out_, "\r\033[K%s", Line(done, detail).c_str());
        std::fflush(out_);
        return;
    }
    // With a total of 6000, a count of 1234 gives tenth 2. Without a total, the number changes
    // every 1000 counts.
    int tenth = total_ > 0 ? static_cast<int>(done * 10 / total_) : static_cast<int>(done / 1000);
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    std::fprintf(out_, "%s\n", Line(done, detail).c_str());
    std::fflush(out_);
}

void Progress::Done(const std::string& summary) {
    if (finished_) return;
    finished_ = true;
    double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f s", secs);
    std::string line = Line(done_, "done in " + std::string(took));
    if (!summary.empty()) line += ": " + summary;
    std::fprintf(out_, interactive_ ? "\r\033[K%s\n" : "%s\n", line.c_str());
    std::fflush(out_);
}

}  // namespace brenvik
