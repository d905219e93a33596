#pragma once
// Shared pieces of the route handlers: the JSON envelope, strict form and number reading.
#include "http_types.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brenvik::server {

// Answer codes in "response" when "res" is false.
inline const char* kCredentialRefused = "10001";
inline const char* kTokenRefused = "10002";  // the client renews its token and repeats
inline const char* kBadRequest = "10003";
inline const char* kTooMany = "10429";  // with HTTP 429 and Retry-After

void SendJson(HttpResponse& res, int status, const nlohmann::ordered_json& body);
// {"res": false, "response": code, "message": message}
void SendRefusal(HttpResponse& res, int status, const char* code, const std::string& message);

// The fields of URL-encoded form text, decoded.
std::multimap<std::string, std::string> ParseForm(std::string_view body);
// The fields of a URL-encoded form body (not the query string); nullopt when the body is not
// a form.
std::optional<std::multimap<std::string, std::string>> FormFields(const HttpRequest& req);
// A field present exactly once.
std::optional<std::string> Field(const std::multimap<std::string, std::string>& form,
                                 const std::string& name);

// Plain decimal (an optional "-" and digits, nothing else) within [min, max].
std::optional<long long> ParseInteger(const std::string& text, long long min, long long max);

// True for text that is valid UTF-8.
bool IsUtf8(const std::string& text);

}  // namespace brenvik::server
