#pragma once
// A component that keeps one object in the save file under its SaveId.
#include <string>

#include "platform/json_reader.h"

namespace brenvik {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual std::string SaveId() const = 0;
    // The component's current state as a JSON object.
    virtual Json Save() = 0;
};

}  // namespace brenvik
