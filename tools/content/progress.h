#pragma once
// Progress of long tool runs on standard error: on a terminal one line rewritten in place
// ("levels 1234/6000 (20%) forest/moss"), elsewhere (CI logs, pipes) a plain line at each
// tenth of the way and at the end, so logs stay short but show the run moving.
#include <chrono>
#include <cstdio>
#include <string>

namespace brenvik {

class Progress {
public:
    // total 0: a count without a known end.
    Progress(std::string what, long total, std::FILE* out = stderr);
    ~Progress();  // ends the line if Done was not called

    // For runs whose size is known only once they start.
    void SetTotal(long total) { total_ = total; }
    // Sets the count reached and what is being worked on now.
    void Update(long done, const std::string& detail = {});
    // Ends the run with a closing line ("levels 6000/6000 done in 42.1 s").
    void Done(const std::string& summary = {});

    // False when the output is not a terminal; tests set it to see the plain form.
    bool interactive() const { return interactive_; }
    void SetInteractive(bool on) { interactive_ = on; }

private:
    std::string Line(long done, const std::string& detail) const;

    std::string what_;
    long total_;
    std::FILE* out_;
    bool interactive_;
    bool finished_ = false;
    int lastTenth_ = -1;
    long done_ = 0;
    std::chrono::steady_clock::time_point start_, lastDraw_;
};

}  // namespace brenvik
