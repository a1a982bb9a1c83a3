/*
 * Looks up each listed GL function under its name with the gl prefix and carries on past a missing
 * one, so that a single failure names them all.
 */
#include "engine/render/gl_api.hpp"

namespace outrigger {

Status loadGlApi(GlApi& gl, void* (*getProcAddress)(const char* name), bool es) {
    std::string missing;
    gl.es = es;
#define OUTRIGGER_GL_LOAD(type, name)                                              \
    gl.name = reinterpret_cast<type>(getProcAddress("gl" #name));                 \
    if (!gl.name) missing += (missing.empty() ? "" : ", ") + std::string("gl" #name);
    OUTRIGGER_GL_FUNCTIONS(OUTRIGGER_GL_LOAD)
#undef OUTRIGGER_GL_LOAD
    if (!missing.empty()) return fail("missing GL functions: " + missing);
    return Status::success();
}

}  // namespace outrigger
