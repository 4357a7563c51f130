#include "session/profile_store.hpp"

#include "engine/json_text.hpp"

namespace drelko::session {

Profile loadProfile(platform::KeyValueStore& store) {
    const auto text = store.get(kSaveKey);
    if (!text || text->empty()) return defaultProfile();
    const auto stored = engine::readJson(*text);
    if (!stored) return defaultProfile();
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
