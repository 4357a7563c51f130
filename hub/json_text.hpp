#pragma once

#include "engine/json_text.hpp"

namespace drelko::hub {

// The hub reads and writes its records through the program's one JSON reader.
using engine::Json;
using engine::kMaxJsonBytes;
using engine::kMaxJsonDepth;
using engine::kMaxWhole;
using engine::readJson;
using engine::textMember;
using engine::wholeNumber;
using engine::writeJson;

}  // namespace drelko::hub
