#pragma once

#include <string>
#include <string_view>

namespace drelko::host {

// Whether an OpenGL renderer name is a rasterizer running on the CPU (Mesa's llvmpipe and
// softpipe, other "software" renderers, Windows' generic GDI one) rather than a graphics card.
bool isSoftwareRenderer(std::string_view glRenderer);

// Chooses how the window is drawn, before the first window exists. On a graphics card the
// toolkit's OpenGL renderer composites the table; when OpenGL is only emulated on the CPU, the
// toolkit's Cairo renderer does the same work for far less: it repaints only what changed (the
// OpenGL path under emulation repaints the whole window whenever the heads-up display's clock
// ticks) and starts faster with less memory. A renderer the user chose (GSK_RENDERER) is kept.
// Returns the OpenGL renderer's name, or "" when there is none or the choice was the user's.
std::string chooseRenderer();

}  // namespace drelko::host
