/*
 * Compiles a vertex and a fragment stage, links them and keeps the result as one GL program. A
 * failure at either step deletes what was made so far and leaves the driver's log in the caller's
 * error string. The previous program is replaced only after a link succeeds.
 */
#include "platform/render/gl/gl_program.hpp"

#include <vector>

namespace pinrova {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // A log length of 0 still gives one zero byte, so the text ends properly and reads as empty.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(GLenum stage, const std::string& text, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(const ShaderSource& source, GlslDialect dialect, std::string& error, std::string_view defines) {
  const GLuint vs = compile(GL_VERTEX_SHADER, withPrelude(std::string(defines) + source.vertex, dialect), error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, withPrelude(std::string(defines) + source.fragment, dialect), error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps attached shaders alive, so this only marks them; they go when the program
  // does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + infoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // Reached only on success, so a failed rebuild keeps the old program usable.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace pinrova
