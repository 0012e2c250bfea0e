#pragma once

struct xcb_connection_t;

namespace platform {

// Whether the X server lets its clients draw through a graphics card of their own: it offers
// DRI3 or DRI2, or NVIDIA's own GLX. Without any of them OpenGL is rasterised on the processor
// by Mesa's llvmpipe (a virtual display, a remote one), which costs more than drawing the
// views in software: it maps LLVM, compiles shaders and rasterises on a thread per core.
class X11DirectRendering {
public:
    // Asks the server on `connection`; false without a connection or an open one.
    static bool offered(xcb_connection_t *connection);
};

} // namespace platform
