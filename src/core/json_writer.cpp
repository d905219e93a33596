/*
 * Turns a JSON value into text by handing it to JsonText.
 */
#include "core/json_writer.h"

namespace brenvik {

std::string ConvertToJsonString(const Json& value) { return JsonText(value); }

}  // namespace brenvik
