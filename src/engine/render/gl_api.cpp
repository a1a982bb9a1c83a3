#include "engine/render/gl_api.hpp"

namespace outrigger {

std::string loadGlApi(GlApi& gl, void* (*getProcAddress)(const char* name), bool es) {
    std::string missing;
    gl.es = es;
#define OUTRIGGER_GL_LOAD(type, name)                                              \
    gl.name = reinterpret_cast<type>(getProcAddress("gl" #name));                 \
    if (!gl.name) missing += (missing.empty() ? "" : ", ") + std::string("gl" #name);
    OUTRIGGER_GL_FUNCTIONS(OUTRIGGER_GL_LOAD)
#undef OUTRIGGER_GL_LOAD
    return missing.empty() ? std::string() : "missing GL functions: " + missing;
}

}  // namespace outrigger
