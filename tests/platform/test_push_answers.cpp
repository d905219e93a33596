// What the push channel takes from its server's answers.
#include <gtest/gtest.h>

#include "platform/push_channel.h"

namespace brenvik {
namespace {

TEST(PushChannelAnswers, PollAnswersGiveTextPairsAndTheHighestId) {
    // The answer mixes sound and odd entries, and each one still takes a place in messages: the
    // bare string becomes an empty map, and the entry without an id keeps its text. The number n
    // is dropped from the first map.
    auto answer = PushChannel::ReadPollAnswer(
        R"({"messages":[{"id":3,"title":"Hello","msg":"World","n":5},
                        {"id":4294967297,"msg":"past 2^32"},
                        "not an object", {"msg":"no id"}]})");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->messages.size(), 4u);
    EXPECT_EQ(answer->messages[0], (PushChannel::Data{{"title", "Hello"}, {"msg", "World"}}))
        << "only text members are data pairs; the id is not one";
    EXPECT_EQ(answer->messages[1].at("msg"), "past 2^32");
    EXPECT_TRUE(answer->messages[2].empty()) << "shown as nothing, as an empty push message is";
    // 4294967297 is 2^32 + 1, which would be 1 if cut to 32 bits, below the 3 of the first
    // message.
    EXPECT_EQ(answer->last, 4294967297LL) << "ids are not cut to 32 bits, or a message would come again";

    for (const char* broken : {"", "[]", "{\"messages\":", "\"text\"", "\xff\xfe"})
        EXPECT_FALSE(PushChannel::ReadPollAnswer(broken)) << broken;
    // A sound object whose messages member is no array is still an answer, only an empty one.
    EXPECT_EQ(PushChannel::ReadPollAnswer(R"({"messages":"x"})")->messages.size(), 0u);
}

TEST(PushChannelAnswers, RegisterAnswersGiveTheirTokenOrNothing) {
    EXPECT_EQ(PushChannel::ReadToken(R"({"token":"tok-1"})"), "tok-1");
    // An empty string stands for no token, so the number 5 must not come back as the text "5".
    for (const char* none : {"", "{}", R"({"token":5})", "[\"token\"]", "{\"token\":"})
        EXPECT_EQ(PushChannel::ReadToken(none), "") << none;
}

}  // namespace
}  // namespace brenvik
