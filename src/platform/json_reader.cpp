#include "platform/json_reader.h"

#include <cmath>

namespace brenvik::JsonReader {
namespace {
const Json* Find(const Json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}
}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string AsStr(const Json& value) { return value.is_string() ? value.get<std::string>() : ""; }

long long AsInt(const Json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        return std::isfinite(d) ? static_cast<long long>(d) : 0;
    }
    return 0;
}

bool AsBool(const Json& value) { return value.is_boolean() && value.get<bool>(); }

std::string Str(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v ? AsStr(*v) : "";
}

long long Int(const Json& node, std::string_view key) {
    const Json* v = Find(node, key);
    return v ? AsInt(*v) : 0;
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
