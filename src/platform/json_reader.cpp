/*
 * Turns text into a JSON document and reads typed values out of it, giving a default where a value
 * does not fit. Parse strips the byte-order mark and measures nesting before the parser runs. The
 * keyed readers look a member up through Find, then check its type. Integer reads funnel through
 * Int64Value, so Int and Int64 share one treatment of floats and large unsigned numbers.
 */
#include "platform/json_reader.h"

#include <climits>
#include <cmath>

#include "platform/utf8.h"

namespace brenvik::JsonReader {
namespace {

// Nesting depth of the text's arrays and objects, counted without parsing; stops counting once
// past limit. Brackets inside strings do not count.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash also consumes the next character, so the quote in \" does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 64, the 65th open bracket makes deepest 65 and returns at once, leaving
            // the rest unscanned.
            if (++depth > deepest && (deepest = depth) > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// d as an integer in [lo, hi], or nullopt (NaN, infinities and far values included).
std::optional<long long> FloatIn(double d, double lo, double hi) {
    // NaN fails every comparison, so the negated test catches it too; casting an out-of-range
    // double would be undefined. The cast drops the fraction: 3.9 gives 3, -3.9 gives -3.
    if (!(d >= lo && d < hi)) return std::nullopt;
    return static_cast<long long>(d);
}

std::optional<long long> Int64Value(const Json& value) {
    // Tested first because is_number_integer is also true for unsigned values, and reading one
    // above LLONG_MAX as long long would wrap.
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer()) return value.get<long long>();
    // 2^63 is exactly representable; LLONG_MAX as a double rounds up to it.
    if (value.is_number_float()) return FloatIn(value.get<double>(), -9223372036854775808.0, 9223372036854775808.0);
    return std::nullopt;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
    text = Utf8::WithoutByteOrderMark(text);
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// The pointer leads into node, so it holds only while node lives and is not changed.
const Json* Find(const Json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

std::optional<int> IntValue(const Json& value) {
    std::optional<long long> v = Int64Value(value);
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

std::string AsStr(const Json& value) { return value.is_string() ? value.get<std::string>() : ""; }
int AsInt(const Json& value) { return IntValue(value).value_or(0); }
long long AsInt64(const Json& value) { return Int64Value(value).value_or(0); }
// Only a JSON true counts; 1 and "true" both read as false.
bool AsBool(const Json& value) { return value.is_boolean() && value.get<bool>(); }

std::string Str(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v ? AsStr(*v) : "";
}

int Int(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v ? AsInt(*v) : 0;
}

long long Int64(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v ? AsInt64(*v) : 0;
}

double Num(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v && v->is_number() ? v->get<double>() : 0.0;
}

bool Bool(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v && AsBool(*v);
}

const Json& Arr(const Json& node, std::string_view key) {
    // The result is a reference, so the fallback must outlive the call; one static array serves
    // every miss.
    static const Json empty = Json::array();
    const Json* v = Find(node, key);
    return v && v->is_array() ? *v : empty;
}

const Json& Obj(const Json& node, std::string_view key) {
    static const Json empty = Json::object();
    const Json* v = Find(node, key);
    return v && v->is_object() ? *v : empty;
}

}  // namespace brenvik::JsonReader

namespace brenvik {

std::string JsonText(const Json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, Json::error_handler_t::replace);
    } catch (const Json::exception&) {
        // Only a document built past the nesting limit by code could get here.
        return "null";
    }
}

}  // namespace brenvik
