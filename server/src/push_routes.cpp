// The push channel of the desktop game, which has no phone push service. A game registers
// once for a token (with a secret of its own that every later registration must repeat) (it then reports the token with setTkn like a phone would), and keeps a
// long poll open: GET /push/poll with the header "tkn" and ?after=ID, the id of the last
// message it has shown. The answer comes as soon as a message waits, or empty after
// pushPollSeconds.
#include <chrono>
#include <nlohmann/json.hpp>

#include "crypto.h"
#include "request_helpers.h"
#include "routes.h"

namespace brenvik::server {

void AddPushRoutes(HttpRoutes& http, ServerContext& ctx) {
    http.Post("/push/register", [&ctx](const HttpRequest& req, HttpResponse& res) {
        auto form = FormFields(req);
        auto device = form ? Field(*form, "d") : std::nullopt;
        if (!device || device->empty() || device->size() > 512 || !IsUtf8(*device) ||
            device->find('\0') != std::string::npos)
            return SendRefusal(res, 400, kBadRequest, "form field \"d\" (the device id) is required");
        // "s", the device's own secret, binds the device at its first registration; the token
        // is then handed only to whoever gives the same secret.
        auto secret = Field(*form, "s");
        if (form->count("s") && (!secret || secret->size() > 512))
            return SendRefusal(res, 400, kBadRequest, "form field \"s\" (the device secret) is too long");
        auto token = ctx.push.Register(*device, secret.value_or(""));
        if (!token) return SendRefusal(res, 403, kCredentialRefused, "credential refused");
        SendJson(res, 200, {{"res", true}, {"response", "ok"}, {"token", *token}});
    });

    http.GetWaiting("/push/poll", [&ctx](const HttpRequest& req, HttpResponse& res) {
        std::string token = req.Header("tkn");
        if (token.empty() || token.size() > 512)
            return SendRefusal(res, 400, kBadRequest, "header \"tkn\" is required");
        long long after = 0;
        if (req.HasParam("after")) {
            auto parsed = ParseInteger(req.Param("after"), 0, 9223372036854775807LL);
            if (!parsed) return SendRefusal(res, 400, kBadRequest, "\"after\" must be a message id");
            after = *parsed;
        }
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(ctx.settings.pushPollSeconds);
        std::vector<PushMessage> pending;
        for (;;) {
            pending = ctx.push.Pending(token, after);
            auto now = std::chrono::steady_clock::now();
            if (!pending.empty() || now >= deadline || ctx.push.stopping()) break;
            // Another server node may queue the message: look again at least every second.
            ctx.push.WaitForQueue(std::min(deadline, now + std::chrono::seconds(1)));
        }
        nlohmann::ordered_json messages = nlohmann::ordered_json::array();
        for (const PushMessage& m : pending)
            messages.push_back({{"id", m.id}, {"title", m.title}, {"msg", m.body}});
        SendJson(res, 200, {{"res", true}, {"response", "ok"}, {"messages", messages}});
    });
}

}  // namespace brenvik::server
