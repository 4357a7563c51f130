#pragma once

#include <string>
#include <string_view>

struct _XDisplay;

namespace drelko::host {

// Whether an OpenGL renderer name is a rasterizer running on the CPU (Mesa's llvmpipe and
// softpipe, other "software" renderers, Windows' generic GDI one) rather than a graphics card.
bool isSoftwareRenderer(std::string_view glRenderer);

// How the window is drawn. On a graphics card the toolkit's OpenGL renderer composites the
// table. When OpenGL is only emulated on the CPU the toolkit's Cairo renderer does the same work
// for far less: it repaints only what changed (the emulated OpenGL path repaints the whole window
// whenever the heads-up display's clock ticks), starts faster and needs a fraction of the memory.
// A renderer the user chose (GSK_RENDERER) is always kept.
//
// Before the toolkit starts, given a connection to the X server the toolkit will use (null when
// it will use none): an X server that offers no direct rendering (a virtual or remote display)
// can only emulate OpenGL, so OpenGL is left out altogether; the toolkit would otherwise start the
// emulator just to pick a visual. Returns what was decided, "" when nothing was.
std::string chooseRendererBeforeStart(_XDisplay* x);

// After the toolkit started: asks OpenGL for its renderer's name and falls back to Cairo when
// it is emulated. Returns the name, "" when nothing was asked.
std::string chooseRendererAfterStart();

}  // namespace drelko::host
