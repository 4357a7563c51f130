#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace drelko::host {

// The game portal's base address as built in (the DRELKO_PORTAL_BASE cache variable).
std::string_view builtInPortalBase();

// The portal's base address without a trailing "/": the first usable override, most specific
// first (the command line before the environment), else `buildDefault`. An override is usable
// when it is an http or https address with a host and no query or fragment; an empty or other
// value is ignored.
std::string portalBase(std::string_view buildDefault,
                       std::initializer_list<std::string_view> overrides = {});

// The portal for this run: the environment variable DRELKO_PORTAL (tests, self-hosting) over
// the built-in address.
std::string portalBaseFromEnvironment();

}  // namespace drelko::host
