#include "host/net/deferred_answers.hpp"

#include <utility>

namespace drelko::host {

struct DeferredAnswers::Entry {
    DeferredAnswers* owner;  // null once delivered, let go or abandoned with the owner
    std::uint64_t id;
    guint source = 0;
    platform::HttpAnswer answer;
    platform::HttpCallback callback;

    // Forgets the answer before it is delivered.
    void drop() {
        if (owner == nullptr) return;
        g_source_remove(std::exchange(source, 0));
        // The caller holds the entry, so erasing the owner's share does not free it here.
        std::exchange(owner, nullptr)->waiting_.erase(id);
    }
};

DeferredAnswers::~DeferredAnswers() {
    auto waiting = std::exchange(waiting_, {});
    for (auto& [id, entry] : waiting) {
        g_source_remove(std::exchange(entry->source, 0));
        entry->owner = nullptr;
    }
}

platform::HttpRequest DeferredAnswers::deliver(platform::HttpAnswer answer,
                                               platform::HttpCallback callback) {
    auto entry =
        std::make_shared<Entry>(Entry{this, next_++, 0, std::move(answer), std::move(callback)});
    // The map's share keeps the entry alive for as long as its source can fire.
    entry->source = g_idle_add(&DeferredAnswers::fire, entry.get());
    waiting_.emplace(entry->id, entry);
    return platform::HttpRequest([weak = std::weak_ptr<Entry>(entry)] {
        if (const auto held = weak.lock()) held->drop();
    });
}

gboolean DeferredAnswers::fire(gpointer data) {
    auto& entry = *static_cast<Entry*>(data);
    // Everything is taken out before the owner lets go of the entry, which frees it; the
    // callback runs last, free to destroy the owner or to make new requests.
    auto callback = std::move(entry.callback);
    auto answer = std::move(entry.answer);
    entry.source = 0;
    std::exchange(entry.owner, nullptr)->waiting_.erase(entry.id);
    if (callback) callback(std::move(answer));
    return G_SOURCE_REMOVE;
}

}  // namespace drelko::host
