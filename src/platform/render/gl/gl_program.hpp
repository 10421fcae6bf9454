#pragma once
// A linked GL program built from one of the shared shader sources.

#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "platform/render/gl/shaders.hpp"

namespace pinrova {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links, with `defines` (#define lines) ahead of both stages; false with the
  // compiler's log in `error`.
  bool build(const ShaderSource& source, GlslDialect dialect, std::string& error, std::string_view defines = {});
  GLuint id() const { return program_; }
  // -1 when the program has no such active uniform.
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace pinrova
