#pragma once

// Opening addresses moved to the network library beside the browser seam it serves.
#include "host/net/open_url.hpp"
