#pragma once
// Internal: the OpenGL declarations for the graphics device. Desktop builds take the GL 3.3 core entry
// points straight from the system library (Mesa's libOpenGL exports them); GLES 3.0 builds (Android, and
// a browser's WebGL 2) use the GLES headers. Only the device's sources include this.

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(DEADSTOP_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
