#pragma once

#include <string_view>

#include "platform/key_value_store.hpp"
#include "session/profile.hpp"

namespace drelko::session {

inline constexpr std::string_view kSaveKey = "drelko.save.v1";
// Where a stored profile that cannot be read is kept for a person to look at, before anything
// can save over it; "drelko.save.v1.bad", then ".bad2" to ".bad9" for later ones.
inline constexpr std::string_view kBadSaveKey = "drelko.save.v1.bad";

// The stored profile merged over the defaults; the default profile when nothing is stored, the
// store cannot be read or the text is not a JSON object (too large, nested too deep or not JSON
// at all: that text is first copied aside under kBadSaveKey).
Profile loadProfile(platform::KeyValueStore& store);

// Writes the whole record. A failed write leaves the stored record as it was and is reported
// only through the result (the next save tries again).
bool saveProfile(platform::KeyValueStore& store, const Profile& profile);

// The reset of all progress: every field of the same in-memory record (so that every holder
// sees it) goes back to its default, then the record is saved. The saved run is left alone.
bool resetProfile(platform::KeyValueStore& store, Profile& profile);

}  // namespace drelko::session
