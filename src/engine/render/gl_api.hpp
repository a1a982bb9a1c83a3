/*
 * One macro list drives both the declaration and the loading of the GL entry points: a row pairs a
 * function pointer type with a name that lacks its gl prefix. GlApi expands the list into members
 * that start as null, and loadGlApi expands the same list into lookups, so the two cannot drift
 * apart. A GlApi can be called through only after loadGlApi has returned success with a context
 * current. The es flag stored by that call then picks the version line that goes in front of the
 * shader sources.
 */
#pragma once
// The OpenGL functions the renderer calls, loaded at run time from the
// current context (SDL_GL_GetProcAddress), so that one build runs on
// OpenGL ES 3.0 and on desktop GL 3.3 core. Only the common subset of the two
// is listed; GL constants and types come from the ES 3.0 header.
#include <string>

#include "shared/core/result.hpp"

// Has to stand before the include: with 0 the header declares the constants, the types and the
// PFNGL pointer types but no gl functions, so nothing here needs a GL library at link time. A call
// has to go through a GlApi member; a plain glClear would not compile from this header.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace outrigger {

// To use another GL function, add one row here and nothing else: X(PFNGLCLEARPROC, Clear) turns
// into the member Clear of type PFNGLCLEARPROC and into a lookup of "glClear". The name must be
// spelt as GL spells it after the prefix, since it is pasted into the lookup string. A row whose
// function the context lacks makes loadGlApi fail as a whole, so a function that exists in only
// one of the two APIs would stop the renderer from starting on the other.
#define OUTRIGGER_GL_FUNCTIONS(X)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
    X(PFNGLATTACHSHADERPROC, AttachShader)                          \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)              \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
    X(PFNGLBUFFERDATAPROC, BufferData)                              \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
    X(PFNGLCLEARPROC, Clear)                                        \
    X(PFNGLCLEARCOLORPROC, ClearColor)                              \
    X(PFNGLCOLORMASKPROC, ColorMask)                                \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
    X(PFNGLCREATESHADERPROC, CreateShader)                          \
    X(PFNGLCULLFACEPROC, CullFace)                                  \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLDELETESHADERPROC, DeleteShader)                          \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                \
    X(PFNGLDISABLEPROC, Disable)                                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                            \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)     \
    X(PFNGLENABLEPROC, Enable)                                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
    X(PFNGLFINISHPROC, Finish)                                      \
    X(PFNGLFLUSHPROC, Flush)                                        \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
    X(PFNGLFRONTFACEPROC, FrontFace)                                \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLGENTEXTURESPROC, GenTextures)                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                      \
    X(PFNGLGETERRORPROC, GetError)                                  \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
    X(PFNGLGETSTRINGPROC, GetString)                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                        \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
    X(PFNGLREADPIXELSPROC, ReadPixels)                              \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                        \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                              \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                              \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                  \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
    X(PFNGLVIEWPORTPROC, Viewport)

// A plain table of pointers that owns no GL object and no context. The pointers come from the
// context that was current during the load, and on some platforms a different context may hand out
// different ones, so load a table for the context it will be used with. After a failed load some
// members are set and others are null.
struct GlApi {
#define OUTRIGGER_GL_MEMBER(type, name) type name = nullptr;
    OUTRIGGER_GL_FUNCTIONS(OUTRIGGER_GL_MEMBER)
#undef OUTRIGGER_GL_MEMBER
    bool es = false;  // OpenGL ES (shaders "#version 300 es") or desktop core ("#version 330 core")

    // The first line of every shader for this context.
    const char* shaderVersionLine() const { return es ? "#version 300 es\n" : "#version 330 core\n"; }
};

// Fills every entry through getProcAddress; fails naming the functions that were missing.
Status loadGlApi(GlApi& gl, void* (*getProcAddress)(const char* name), bool es);

}  // namespace outrigger
