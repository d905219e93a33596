#pragma once
// Lenient reading of JSON documents: an absent key, or a value of another type, reads as the
// default ("" / 0 / false / empty array). Content files and server answers rely on this for
// optional keys. Parsing itself reports failure instead of throwing.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

using Json = nlohmann::ordered_json;

namespace JsonReader {
// Parses text; nullopt (and a message in *error when given) when it is not valid JSON.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

std::string Str(const Json& node, std::string_view key);
long long Int(const Json& node, std::string_view key);
double Num(const Json& node, std::string_view key);
bool Bool(const Json& node, std::string_view key);
// The array under key, or an empty array.
const Json& Arr(const Json& node, std::string_view key);
// The object under key, or an empty object.
const Json& Obj(const Json& node, std::string_view key);

// The same rules for a value itself (an array element).
std::string AsStr(const Json& value);
long long AsInt(const Json& value);
bool AsBool(const Json& value);
}  // namespace JsonReader

}  // namespace brenvik
