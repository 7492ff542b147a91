/*
 * Keeps one macro list of GL functions and expands it in two places: in GlFunctions, where an
 * entry becomes a function pointer member, and in Load, where it becomes a lookup through the
 * platform's loader. A line added to the list is therefore declared, loaded and required in one
 * step, and the two expansions cannot drift apart. The members start as null, so Load has to
 * succeed before one of them is called; GlesDevice::Init does this first. The renderer then makes
 * its GL calls through the members, as in gl_.Clear(mask).
 */
#pragma once
// The OpenGL ES 3.1 entry points the renderer uses, loaded at run time through the platform's
// loader (SDL_GL_GetProcAddress on desktop, eglGetProcAddress on a phone).
#include <string>

// Has to stand before the include. With 0 the header still gives the GL types, constants and PFN
// pointer types, but declares no gl functions, so a direct call such as glClear(...) does not
// compile in a file that gets the header this way, and the program needs no GL library at link
// time for these calls.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl31.h>

namespace engine::gles {

// X is a macro taking a pointer type and a function name without its gl prefix. For
// X(PFNGLCLEARPROC, Clear) the struct gets the member Clear of type PFNGLCLEARPROC, and Load asks
// the loader for "glClear". The type and name of an entry must belong together: Load casts the
// loader's untyped pointer to the type given here, so the compiler cannot notice a mismatch. Load
// fails if even one entry is missing, so a function that some drivers may lack does not belong in
// this list. Lines before the last need their closing backslash.
#define BULWARK_GL_FUNCTIONS(X)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBINDBUFFERBASEPROC, BindBufferBase)                     \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
    X(PFNGLBINDIMAGETEXTUREPROC, BindImageTexture)                 \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)               \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
    X(PFNGLCLEARPROC, Clear)                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor)                             \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLCULLFACEPROC, CullFace)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                               \
    X(PFNGLDEPTHMASKPROC, DepthMask)                               \
    X(PFNGLDISABLEPROC, Disable)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLDISPATCHCOMPUTEPROC, DispatchCompute)                   \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
    X(PFNGLDRAWELEMENTSINDIRECTPROC, DrawElementsIndirect)         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)       \
    X(PFNGLENABLEPROC, Enable)                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLFINISHPROC, Finish)                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)         \
    X(PFNGLFRONTFACEPROC, FrontFace)                               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                 \
    X(PFNGLGETERRORPROC, GetError)                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLGETPROGRAMINTERFACEIVPROC, GetProgramInterfaceiv)       \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETPROGRAMRESOURCENAMEPROC, GetProgramResourceName)     \
    X(PFNGLGETPROGRAMRESOURCEIVPROC, GetProgramResourceiv)         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, GetString)                               \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)         \
    X(PFNGLGETUNIFORMIVPROC, GetUniformiv)                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                     \
    X(PFNGLMEMORYBARRIERPROC, MemoryBarrier)                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)           \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
    X(PFNGLTEXSTORAGE2DPROC, TexStorage2D)                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                             \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                             \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                             \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)           \
    X(PFNGLVERTEXATTRIBI4UIPROC, VertexAttribI4ui)                 \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLVIEWPORTPROC, Viewport)

using GlLoader = void* (*)(const char* name);

// The members are plain pointers without ownership, so copying the struct copies the table. A
// const method such as GlesDevice::DriverDescription can still call through them, because
// constness covers the pointer and not the call.
struct GlFunctions {
// The semicolon belongs to the macro, because the entries in the list have no separator between
// them.
#define BULWARK_GL_DECLARE(type, name) type name = nullptr;
    // Each entry becomes a member that starts as null, for example PFNGLCLEARPROC Clear = nullptr.
    BULWARK_GL_FUNCTIONS(BULWARK_GL_DECLARE)
#undef BULWARK_GL_DECLARE

    // Loads every entry point; false with the names of the missing ones.
    bool Load(GlLoader loader, std::string* error);
};

}  // namespace engine::gles
