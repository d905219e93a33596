// brenvik_dictionary: writes the game's dictionary files (one per first letter, "word|meaning"
// lines) and a licence notice beside them.
//
//   brenvik_dictionary --wordnet DIR --scowl DIR --src DIR --out DIR
//                      [--notice NAME=FILE]... [--report]
//
// --src holds our committed lists: function-words.txt, overrides.txt (word|meaning lines),
// blocked.txt and vowelless.txt (one word a line). --report prints the figures of the build.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/word_lists.h"
#include "dictionary/dictionary_builder.h"
#include "dictionary/wordnet.h"

namespace fs = std::filesystem;
using namespace brenvik;

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "brenvik_dictionary: " << message << "\n";
    return 1;
}

// The bytes go to a ".tmp" file beside the target, which keeps its old content until the rename.
// Being in the same directory, the two names normally share a file system, which a rename needs.
bool WriteAtomically(const fs::path& file, const std::string& bytes) {
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The inner block closes the stream, and so flushes its buffer, before the file is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    // With an error_code the rename reports failure through the return value instead of throwing.
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    auto start = std::chrono::steady_clock::now();
    fs::path wordnetDir, scowlDir, srcDir, outDir;
    std::vector<std::pair<std::string, fs::path>> notices;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option. A missing value becomes an empty string: for a directory the check after the
        // loop catches it, for a notice the search for "=" does.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--wordnet") wordnetDir = value();
        else if (a == "--scowl") scowlDir = value();
        else if (a == "--src") srcDir = value();
        else if (a == "--out") outDir = value();
        else if (a == "--report") report = true;
        else if (a == "--notice") {
            std::string v = value();
            size_t eq = v.find('=');
            if (eq == std::string::npos) return Fail("--notice wants NAME=FILE, got " + v);
            // Split at the first "=", so the path may contain more of them: "A=x=y.txt" gives the
            // name "A" and the file "x=y.txt".
            notices.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else {
            return Fail("unknown argument " + a);
        }
    }
    if (wordnetDir.empty() || scowlDir.empty() || srcDir.empty() || outDir.empty())
        return Fail("usage: --wordnet DIR --scowl DIR --src DIR --out DIR [--notice N=F] [--report]");

    // What it is doing goes to standard error, the report (if asked for) to standard output.
    auto step = [](const std::string& what) { std::fprintf(stderr, "brenvik_dictionary: %s\n", what.c_str()); };
    std::string error;
    WordNet wn;
    step("reading WordNet from " + wordnetDir.string());
    if (!wn.Load(wordnetDir, &error)) return Fail(error);
    DictionaryInputs in;
    step("reading SCOWL from " + scowlDir.string());
    // The limit of 70 reads the tiers from 10 to 70 and leaves out 80 and 95.
    if (!ReadScowl(scowlDir, 70, in.scowl, &error)) return Fail(error);
    // All four lists must be readable, though they may be empty. Reading stops at the first
    // failure, so error names that file.
    if (!ReadMeaningFile(srcDir / "function-words.txt", in.functionWords, &error) ||
        !ReadMeaningFile(srcDir / "overrides.txt", in.overrides, &error) ||
        !ReadWordList(srcDir / "blocked.txt", in.blocked, &error) ||
        !ReadWordList(srcDir / "vowelless.txt", in.vowelless, &error))
        return Fail(error);

    DictionaryStats stats;
    // The total is not known yet. Build sets it once the candidate words are merged.
    Progress progress("words", 0);
    // The builder keeps references to wn and in, which both outlive this temporary.
    std::map<std::string, std::string> dict = DictionaryBuilder(wn, in).Build(&stats, &progress);
    progress.Done(std::to_string(dict.size()) + " entries");

    step("writing " + outDir.string());
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::map<char, std::string> files;
    // Creates an empty entry for every letter, so all 26 files are written even if no word begins
    // with one of them, and a file from an earlier run is replaced.
    for (char c = 'a'; c <= 'z'; ++c) files[c];
    // Build returns only non-empty words of a-z, so w[0] matches one of the entries above, and the
    // map's order keeps each file sorted. The line feed after the last entry matters too: readers
    // that work like ParseMeaningText ignore text after the last one.
    for (const auto& [w, m] : dict) files[w[0]] += w + "|" + m + "\n";
    for (const auto& [c, text] : files)
        if (!WriteAtomically(outDir / (std::string(1, c) + ".txt"), text))
            return Fail("cannot write " + (outDir / (std::string(1, c) + ".txt")).string());

    std::string notice =
        "The word list and meanings in this folder are derived from WordNet and from SCOWL.\n"
        "Their licence notices follow.\n";
    // Notices are appended in command-line order. One that cannot be read ends the run with an
    // error, by which time the letter files have already been written.
    for (const auto& [name, file] : notices) {
        std::ifstream f(file, std::ios::binary);
        if (!f) return Fail("cannot read notice " + file.string());
        std::ostringstream ss;
        ss << f.rdbuf();
        notice += "\n==== " + name + " ====\n\n" + ss.str();
    }
    if (!WriteAtomically(outDir / "NOTICE.txt", notice)) return Fail("cannot write NOTICE.txt");

    if (report) {
        std::map<size_t, int> byLength;
        for (const auto& [w, m] : dict) ++byLength[w.size()];
        int tier50 = 0, tier50Kept = 0;
        // Measures how many of the commoner SCOWL words, up to tier 50 and of a permitted length,
        // reached the dictionary. ReadScowl stores the lowest tier of a word, so one listed in
        // both 35 and 60 counts here.
        for (const auto& [w, tier] : in.scowl) {
            if (tier > 50 || w.size() < kMinWordLength || w.size() > kMaxWordLength) continue;
            ++tier50;
            tier50Kept += dict.count(w) ? 1 : 0;
        }
        // Measured from the start of main, so it includes loading the inputs and writing the
        // files.
        double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("entries %zu\n", dict.size());
        for (const auto& [len, n] : byLength) std::printf("  length %2zu: %d\n", len, n);
        std::printf("meanings: wordnet %d, inflection %d, function words %d, overrides %d\n",
                    stats.fromWordNet, stats.fromInflection, stats.fromFunctionWords,
                    stats.fromOverride);
        std::printf("dropped: blocked %d, offensive %d, no vowel %d, no meaning %d\n",
                    stats.droppedBlocked, stats.droppedOffensive, stats.droppedNoVowel,
                    stats.droppedNoMeaning);
        // The divisor is at least 1, so an empty selection prints 0.0% instead of dividing by
        // zero.
        std::printf("scowl <=50 words accepted: %d of %d (%.1f%%)\n", tier50Kept, tier50,
                    100.0 * tier50Kept / std::max(1, tier50));
        std::printf("time %.2f s\n", secs);
    }
    return 0;
}
