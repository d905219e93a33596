// Readers of outside text: JSON nesting, byte-order marks, numbers out of range, bytes that are
// not UTF-8, and the temporary files an interrupted write leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/file_util.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace brenvik {
namespace {

// Feeds awkward input to the JSON reader, the number conversions, the UTF-8 helpers and the file
// helpers, and checks that each refuses or repairs it in a defined way. Most tests are tables of
// an input and its expected result. The file tests work in a folder of their own and swap the
// global log sink, which they put back before they end. The function below builds balanced arrays:
// Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(HostileJson, NestingPastTheLimitIsRefusedWithAReason) {
    // The limit itself is still accepted; the next check goes just one level past it.
    EXPECT_TRUE(JsonReader::Parse(Nested(JsonReader::kMaxDepth)));
    std::string error;
    EXPECT_FALSE(JsonReader::Parse(Nested(JsonReader::kMaxDepth + 1), &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // The attack itself: far too deep for a recursive copy or writer.
    EXPECT_FALSE(JsonReader::Parse(std::string(100000, '[')));
    // The depth is counted inside an object's member too, not just for arrays at the top.
    EXPECT_FALSE(JsonReader::Parse("{\"a\":" + Nested(200) + "}"));
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_TRUE(JsonReader::Parse(R"({"s":"\"[[[[)" + std::string(100, '[') + R"("})"));
}

TEST(HostileJson, ALeadingByteOrderMarkIsSkipped) {
    auto doc = JsonReader::Parse("\xEF\xBB\xBF{\"id\":\"x\"}");
    ASSERT_TRUE(doc);
    // Reading the member shows that the text after the mark was parsed in full.
    EXPECT_EQ(JsonReader::Str(*doc, "id"), "x");
    EXPECT_FALSE(JsonReader::Parse("{}\xEF\xBB\xBF"));  // only at the start
}

TEST(HostileJson, IntegersOutsideTheirRangeReadAsAWrongType) {
    struct Case { const char* text; int asInt; long long asInt64; };
    const Case cases[] = {
        {"2147483647", INT_MAX, INT_MAX},
        {"-2147483648", INT_MIN, INT_MIN},
        {"2147483648", 0, 2147483648LL},
        {"1099511627776", 0, 1099511627776LL},  // 2^40 used to become 0 by truncation
        {"1e30", 0, 0},                          // used to be undefined behaviour
        {"-1e300", 0, 0},
        {"18446744073709551615", 0, 0},
        {"9223372036854775807", 0, LLONG_MAX},
        {"3.75", 3, 3},
        {"-3.75", -3, -3},
        {"\"12\"", 0, 0},
        {"true", 0, 0},
    };
    for (const Case& c : cases) {
        // Dereferenced directly because every text in the table is valid JSON; only its type or
        // range varies.
        Json v = *JsonReader::Parse(c.text);
        // A value that does not fit reads as 0, never as its low bits: 2147483648 gives 0 here but
        // is kept whole as 64 bits. Fractions lose their decimals towards zero, so -3.75 gives -3.
        EXPECT_EQ(JsonReader::AsInt(v), c.asInt) << c.text;
        EXPECT_EQ(JsonReader::AsInt64(v), c.asInt64) << c.text;
        // AsInt cannot tell a real zero from a refused value, but IntValue can: it is empty for a
        // refusal. A 0 in the table therefore means refused unless the text is "0" itself.
        EXPECT_EQ(JsonReader::IntValue(v).has_value(), c.asInt != 0 || std::string(c.text) == "0")
            << c.text;
    }
}

TEST(HostileText, PrintingBytesThatAreNotUtf8NeverThrows) {
    Json doc = {{"error", "unknown command: \xff\xfe"}, {"ok", "caf\xc3\xa9"}};
    std::string text;
    ASSERT_NO_THROW(text = JsonText(doc));
    // These three bytes are U+FFFD, the replacement character, standing in for the bytes that
    // could not be printed.
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
    // Valid text in the same document passes through unchanged.
    EXPECT_NE(text.find("caf\xc3\xa9"), std::string::npos);
    EXPECT_TRUE(JsonReader::Parse(text)) << "what is printed reads back";
}

TEST(HostileText, Utf8IsJudgedAndRepairedByteByByte) {
    struct Case { std::string text; bool valid; std::string repaired; };
    const std::string bad = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", true, "plain"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", true, "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"\xff", false, bad},
        {"a\xc3", false, "a" + bad},            // cut short
        {"\xc0\xaf", false, bad + bad},         // overlong
        {"\xed\xa0\x80", false, bad + bad + bad},  // a surrogate
        {"\xf4\x90\x80\x80", false, bad + bad + bad + bad},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::IsValid(c.text), c.valid) << c.text;
        // One replacement for each refused byte, not for each broken character: the three
        // surrogate bytes become three marks, while the "a" before a cut sequence is kept.
        EXPECT_EQ(Utf8::Repaired(c.text), c.repaired) << c.text;
    }
}

struct TempFolder {
    TempFolder() {
        // The process id keeps runs that happen at the same time out of each other's folder.
        path = std::filesystem::temp_directory_path() / ("brenvik-hostile-" + std::to_string(::getpid()));
        // An earlier process may have had the same id and left files behind, which would upset the
        // counts.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // Also runs when a failed ASSERT leaves the test early.
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

TEST(HostileFiles, TemporaryFilesOfDeadRunsAreRemovedAndOthersKept) {
    TempFolder dir;
    pid_t child = ::fork();
    // _exit ends the child at once, without running exit handlers or flushing output buffers
    // copied from the parent.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // its pid now names no process
    auto touch = [&](const std::string& name) { std::ofstream(dir.path / name) << "x"; };
    touch("save.json.tmp-" + std::to_string(child));
    touch("settings.json.tmp-" + std::to_string(child));
    touch("save.json.tmp-" + std::to_string(::getpid()));  // a write of this run
    // What follows "tmp-" is not a process id, so the file is not taken for a leftover.
    touch("notes.tmp-later");
    touch("save.json");
    // Silences the messages about removed files; the previous sink is kept so it can be put back.
    auto old = Log::SetSink([](LogLevel, std::string_view) {});
    // Just the two files bearing the dead child's id are counted.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.path), 2);
    Log::SetSink(old);
    for (const char* kept : {"notes.tmp-later", "save.json"})
        EXPECT_TRUE(std::filesystem::exists(dir.path / kept)) << kept;
    EXPECT_TRUE(std::filesystem::exists(dir.path / ("save.json.tmp-" + std::to_string(::getpid()))));
    EXPECT_FALSE(std::filesystem::exists(dir.path / ("save.json.tmp-" + std::to_string(child))));
}

TEST(HostileFiles, AFailedWriteNamesTheTargetAndItsReason) {
    TempFolder dir;
    std::ofstream(dir.path / "file") << "x";
    std::vector<std::string> logged;
    // The text arrives as a view, so it is copied into strings that can be examined after the
    // call.
    auto old = Log::SetSink([&](LogLevel, std::string_view t) { logged.emplace_back(t); });
    std::string why;
    // A regular file cannot act as a folder, so the write fails whatever permissions the test runs
    // with.
    std::filesystem::path target = dir.path / "file" / "save.json";  // a file stands in the way
    EXPECT_FALSE(WriteFileAtomic(target, "{}", &why));
    // Put back before the ASSERT below, which may return early and would leave a sink that refers
    // to this function's local list.
    Log::SetSink(old);
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(logged.size(), 1u);
    // The full path followed by a colon, so the reason comes right after the name of the target.
    EXPECT_NE(logged[0].find(target.string() + ": "), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace brenvik
