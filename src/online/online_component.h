#pragma once
// Base of the online components: answers to requests arrive frames later, when the component
// may be gone (a new scene, the app ending); Guard wraps a callback so that it is dropped then.
#include <memory>
#include <utility>

#include "platform/singleton_component.h"
#include "platform/web_requests.h"

namespace brenvik {

template <class T>
class OnlineComponent : public SingletonComponent<T> {
protected:
    RequestCallback Guard(RequestCallback callback) {
        return [alive = std::weak_ptr<char>(alive_), callback = std::move(callback)](
                   bool ok, const std::string& text) {
            if (!alive.expired() && callback) callback(ok, text);
        };
    }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace brenvik
