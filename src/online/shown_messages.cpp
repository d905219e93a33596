#include "online/shown_messages.h"

#include <utility>

#include "platform/bounded_list.h"

namespace brenvik::ShownMessages {
namespace {
std::vector<ShownMessage>& List() {
    static std::vector<ShownMessage> list;
    return list;
}
}  // namespace

void Record(ShownMessage message) { AppendBounded(List(), std::move(message)); }
std::vector<ShownMessage> Take() { return std::exchange(List(), {}); }

}  // namespace brenvik::ShownMessages
