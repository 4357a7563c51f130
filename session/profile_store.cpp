#include "session/profile_store.hpp"

namespace drelko::session {

Profile loadProfile(platform::KeyValueStore& store) {
    const auto text = store.get(kSaveKey);
    if (!text || text->empty()) return defaultProfile();
    const auto stored = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (stored.is_discarded()) return defaultProfile();
    return profileFromJson(stored);
}

bool saveProfile(platform::KeyValueStore& store, const Profile& profile) {
    return store.set(kSaveKey,
                     profileJson(profile).dump(-1, ' ', false,
                                               nlohmann::ordered_json::error_handler_t::replace));
}

bool resetProfile(platform::KeyValueStore& store, Profile& profile) {
    profile = defaultProfile();
    return saveProfile(store, profile);
}

}  // namespace drelko::session
