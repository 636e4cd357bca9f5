/*
 * Compiles a vertex and a fragment shader and links them into a program, giving back its GL name
 * or a message with the driver's log. Both stages get the same header and defines ahead of their
 * body, the header being picked at build time for desktop GL or ES. A failure at any stage deletes
 * the objects made so far, so the caller owns a program only on success.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

namespace engine::gl {

#ifdef ENGINE_GLES
// ES fragment shaders have no default precision for floats or shadow samplers and would not
// compile without these lines.
const char* const kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
    "sampler2DShadow;\n";
const char* const kImGuiGlslVersion = "#version 300 es";
#else
const char* const kShaderHeader = "#version 330 core\n";
const char* const kImGuiGlslVersion = "#version 330 core";
#endif

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminator and is 0 without a log; one zeroed char then still
    // makes a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

Result<GLuint> compile(const std::string& name, GLenum stage, const char* body,
                       const char* defines) {
    GLuint shader = glCreateShader(stage);
    // The header goes first because #version must precede all other code. Null lengths mean each
    // part is read up to its terminator, so defines must be a string, empty if there are none.
    const char* parts[] = {kShaderHeader, defines, body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        return Result<GLuint>::failure(
            name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log);
    }
    return shader;
}

}  // namespace

Result<GLuint> buildProgram(const std::string& name, const char* vertexBody,
                            const char* fragmentBody, const char* defines) {
    Result<GLuint> vs = compile(name, GL_VERTEX_SHADER, vertexBody, defines);
    if (!vs) return vs;
    Result<GLuint> fs = compile(name, GL_FRAGMENT_SHADER, fragmentBody, defines);
    if (!fs) {
        glDeleteShader(*vs);
        return fs;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, *vs);
    glAttachShader(program, *fs);
    glLinkProgram(program);
    // A shader still attached is only marked here and goes away with the program.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(program, true);
        glDeleteProgram(program);
        return Result<GLuint>::failure(name + " program: " + log);
    }
    return program;
}

}  // namespace engine::gl
