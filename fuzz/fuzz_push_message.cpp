// What the push channel receives: a poll answer read into messages, each shown in the game's
// push panel as a message from the push client would be, and the same bytes as the token of
// a register answer.
// seeds: tests/fixtures/fuzz_seeds/push
#include "fuzz_game.h"
#include "online/push_messages.h"
#include "platform/push_channel.h"

using namespace brenvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    Engine* engine = fuzz::HeadlessGame();
    firebaseMsgController* push = firebaseMsgController::Instance();
    if (!engine || !push) return 0;
    const std::string text(fuzz::Text(data, size));
    PushChannel::ReadToken(text);
    if (auto answer = PushChannel::ReadPollAnswer(text)) {
        FUZZ_REQUIRE(answer->last >= 0);
        for (const PushChannel::Data& message : answer->messages) push->OnMessageReceived(message);
    }
    fuzz::Frames(*engine, 1);
    fuzz::CloseWhatIsOpen(*engine);
    return 0;
}
