#pragma once

#include <string>
#include <string_view>

namespace drelko::host::update {

// What the placeholders of an update endpoint stand for.
struct EndpointValues {
    std::string currentVersion;  // {{current_version}}: the running version
    std::string target;          // {{target}}: the operating system, "linux" or "windows"
    std::string arch;            // {{arch}}: the processor, "x86_64"
    std::string bundleType;      // {{bundle_type}}: the package form, "tar.gz" or "nsis"
};

// The endpoint with every placeholder replaced, in its plain form ("{{target}}") and in the
// percent-encoded form an address editor leaves behind ("%7B%7Btarget%7D%7D", hex digits in
// either case). The values are percent-encoded as they go in, so none can change the address's
// shape.
std::string expandEndpoint(std::string_view endpoint, const EndpointValues& values);

// The manifest's address for this run: an endpoint starting with "/" is a path on the game
// portal in use; any other is a whole address (which the network policy still holds to the
// portal).
std::string endpointAddress(std::string_view endpoint, std::string_view portalBase);

}  // namespace drelko::host::update
