#pragma once

// The one place that pulls in the GL ES 3.0 API. Natively it is libGLESv2; Emscripten maps the same
// header onto WebGL 2, so renderer code never needs a loader or per-platform includes.
#include <GLES3/gl3.h>
