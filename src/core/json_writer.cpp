#include "core/json_writer.h"

namespace brenvik {

std::string ConvertToJsonString(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace brenvik
