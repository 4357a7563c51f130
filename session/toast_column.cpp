#include "session/toast_column.hpp"

#include <algorithm>
#include <utility>

namespace drelko::session {

void ToastColumn::push(std::string text, std::int64_t nowMs) {
    prune(nowMs);
    while (toasts_.size() >= kMaxShown) toasts_.erase(toasts_.begin());
    toasts_.push_back({nextId_++, std::move(text), nowMs});
}

void ToastColumn::prune(std::int64_t nowMs) {
    std::erase_if(toasts_, [nowMs](const Toast& t) { return nowMs >= t.addedMs + kGoneMs; });
}

}  // namespace drelko::session
