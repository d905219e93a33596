#include "platform/push_channel.h"

#include "platform/app_paths.h"
#include "platform/json_reader.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/web_requests.h"

namespace brenvik {

std::optional<PushChannel::PollAnswer> PushChannel::ReadPollAnswer(const std::string& text) {
    auto doc = JsonReader::Parse(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    PollAnswer answer;
    // An answer without messages leaves last at 0, so the stored position stays as it is.
    for (const Json& m : JsonReader::Arr(*doc, "messages")) {
        long long id = JsonReader::Int64(m, "id");
        if (id > answer.last) answer.last = id;
        Data data;
        if (m.is_object())
            for (auto& [key, value] : m.items())
                if (key != "id" && value.is_string()) data[key] = value.get<std::string>();
        answer.messages.push_back(std::move(data));
    }
    return answer;
}

std::string PushChannel::ReadToken(const std::string& text) {
    auto doc = JsonReader::Parse(text);
    return doc ? JsonReader::Str(*doc, "token") : "";
}

void PushChannel::Start(const std::string& base, const std::string& deviceId) {
    base_ = base;
    deviceId_ = deviceId;
    Register();
}

// A failure when now_ is 12 sets retryAt_ to 17, and the first Update at 17 or later tries again.
// An empty token_ means registration is the step still to be done.
void PushChannel::Update(double now) {
    now_ = now;
    if (retryAt_ < 0 || now < retryAt_ || waiting_) return;
    retryAt_ = -1;
    if (token_.empty())
        Register();
    else
        PollOnce();
}

void PushChannel::Register() {
    waiting_ = true;
    // The secret binds this device at its first registration: naming the device id, which
    // events carry, is not enough to take its push token.
    WebRequests::Instance().Post(base_ + "register", {{"d", deviceId_}, {"s", AppPaths::PushDeviceSecret()}}, [this, alive = std::weak_ptr<char>(alive_)](bool ok, const std::string& text) {
        if (alive.expired()) return;
        waiting_ = false;
        std::string token = ok ? ReadToken(text) : "";
        if (token.empty()) {
            retryAt_ = now_ + kRetrySeconds;
            return;
        }
        token_ = token;
        if (onToken) onToken(token_);
        PollOnce();
    });
}

void PushChannel::PollOnce() {
    waiting_ = true;
    std::string after = SettingsStore::Shared().GetString("pushAfter", "0");
    WebRequests::Instance().GetBackground(
        base_ + "poll?after=" + after, {{"tkn", token_}}, kPollTimeoutSeconds,
        [this, alive = std::weak_ptr<char>(alive_)](bool ok, const std::string& text) {
            if (alive.expired()) return;
            waiting_ = false;
            auto answer = ok ? ReadPollAnswer(text) : std::nullopt;
            if (!answer) {
                retryAt_ = now_ + kRetrySeconds;
                return;
            }
            for (const Data& data : answer->messages)
                if (onMessage) onMessage(data);
            // Stored only after the messages are handed on: if the game stops in between, they are
            // asked for again rather than lost.
            if (answer->last > 0) SettingsStore::Shared().SetString("pushAfter", std::to_string(answer->last));
            PollOnce();
        });
}

}  // namespace brenvik
