#include "session/profile_store.hpp"

#include <string>

#include "engine/json_text.hpp"

namespace drelko::session {

namespace {

// Copies an unreadable profile text to the first free key of kBadSaveKey's series; the same
// text already kept there is not copied again.
void keepAside(platform::KeyValueStore& store, const std::string& text) {
    constexpr int kKeys = 9;
    for (int n = 1; n <= kKeys; ++n) {
        std::string key(kBadSaveKey);
        if (n > 1) key += std::to_string(n);
        const auto kept = store.get(key);
        if (kept == text) return;
        if (!kept) {
            store.set(key, text);
            return;
        }
    }
}

}  // namespace

Profile loadProfile(platform::KeyValueStore& store) {
    const auto text = store.get(kSaveKey);
    if (!text || text->empty()) return defaultProfile();
    const auto stored = engine::readJson(*text);
    if (!stored || !stored->is_object()) {
        keepAside(store, *text);
        return defaultProfile();
    }
    return profileFromJson(*stored);
}

bool saveProfile(platform::KeyValueStore& store, const Profile& profile) {
    return store.set(kSaveKey, engine::writeJson(profileJson(profile)));
}

bool resetProfile(platform::KeyValueStore& store, Profile& profile) {
    profile = defaultProfile();
    return saveProfile(store, profile);
}

}  // namespace drelko::session
