#pragma once
// OpenGL 3.3 core entry points, exported by the system's GL library; shaders are written to compile as GLES 3
// too.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <string>

namespace dp::gl {

// Compiles and links a program from shader bodies (the version line is added here). 0 with `error` on
// failure.
GLuint Program(const char* vertexBody, const char* fragmentBody, std::string& error);
GLuint Texture(int width, int height, const void* rgba, bool smooth = true);

} // namespace dp::gl
