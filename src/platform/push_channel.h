#pragma once
// The desktop push-messaging client: what a phone's push service gives the game, over the
// game server's push channel. It registers the device for a token (POST <push>/register with
// the device id), then keeps a long poll open (GET <push>/poll?after=ID with the header
// "tkn"); each message that arrives is handed on as data pairs "title" and "msg". The id of
// the last message handed on is kept in the settings, so a message is shown once; messages
// sent while the game was not running arrive at the next start. A failed poll is tried again
// after a pause.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

class PushChannel {
public:
    using Data = std::map<std::string, std::string>;
    std::function<void(const std::string& token)> onToken;
    std::function<void(const Data& data)> onMessage;

    // base: the channel's URL ending in "/" ("http://host:port/push/").
    void Start(const std::string& base, const std::string& deviceId);
    // Called every frame with the game time: restarts the poll after a failure.
    void Update(double now);
    bool started() const { return !base_.empty(); }
    const std::string& token() const { return token_; }

    // A poll answer as the channel reads it: every message's text members but "id" as its
    // data pairs, and the highest id among them (0 when none); nullopt when the answer is not
    // a JSON object.
    struct PollAnswer {
        std::vector<Data> messages;
        long long last = 0;
    };
    static std::optional<PollAnswer> ReadPollAnswer(const std::string& text);
    // The token of a register answer, "" when it has none.
    static std::string ReadToken(const std::string& text);

    static constexpr double kRetrySeconds = 5;
    static constexpr double kPollTimeoutSeconds = 75;

private:
    void Register();
    void PollOnce();
    std::string base_, deviceId_, token_;
    bool waiting_ = false;     // a request is out
    double retryAt_ = -1;      // when to try again after a failure (-1: not waiting)
    double now_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // answers after this is gone are dropped
};

}  // namespace brenvik
