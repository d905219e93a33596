#pragma once
// Lenient reading of JSON documents: an absent key, or a value of another type, reads as the
// default ("" / 0 / false / empty array). Content files and server answers rely on this for
// optional keys. Parsing itself reports failure instead of throwing.
//
// Every document the game reads comes through Parse, so its limits hold for all of them: a
// leading byte-order mark is skipped and nesting deeper than kMaxDepth is refused before any
// parsing (deep documents would otherwise exhaust the stack when copied, compared or written).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

using Json = nlohmann::ordered_json;

namespace JsonReader {
// Deepest nesting of arrays and objects a document may have.
inline constexpr int kMaxDepth = 64;

// Parses text; nullopt (and a message in *error when given) when it is not valid JSON or is
// nested too deeply.
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

std::string Str(const Json& node, std::string_view key);
// Integers: a number outside the int range is a value of the wrong type and reads as 0, like
// a string would (a float inside the range is cut to its whole part).
int Int(const Json& node, std::string_view key);
long long Int64(const Json& node, std::string_view key);
double Num(const Json& node, std::string_view key);
bool Bool(const Json& node, std::string_view key);
// The array under key, or an empty array.
const Json& Arr(const Json& node, std::string_view key);
// The object under key, or an empty object.
const Json& Obj(const Json& node, std::string_view key);

// The same rules for a value itself (an array element).
std::string AsStr(const Json& value);
int AsInt(const Json& value);
long long AsInt64(const Json& value);
bool AsBool(const Json& value);

// For readers that must tell a wrong value from an absent one: the integer, or nullopt when
// the value is not a number or lies outside the int range.
std::optional<int> IntValue(const Json& value);
// The member under key, or nullptr.
const Json* Find(const Json& node, std::string_view key);
}  // namespace JsonReader

// JSON text of a value: compact (indent < 0) or indented. Never throws: bytes that are not
// UTF-8 are written as U+FFFD. Everything the game prints, logs or writes goes through here.
std::string JsonText(const Json& value, int indent = -1);

}  // namespace brenvik
