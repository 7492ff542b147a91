/*
 * Looks up the listed GL functions by name and stores them in their members, going through the
 * whole list before failing so that one error message names all that are missing.
 */
#include "engine/render/gles/GlFunctions.h"

namespace engine::gles {

bool GlFunctions::Load(GlLoader loader, std::string* error) {
    std::string missing;
    if (!loader) {
        if (error) *error = "GL loader: no loader function";
        return false;
    }
#define BULWARK_GL_LOAD(type, fn)                  \
    fn = reinterpret_cast<type>(loader("gl" #fn)); \
    if (!fn) missing += (missing.empty() ? "gl" : ", gl") + std::string(#fn);
    BULWARK_GL_FUNCTIONS(BULWARK_GL_LOAD)
#undef BULWARK_GL_LOAD
    if (!missing.empty()) {
        if (error) *error = "GL loader: the driver lacks " + missing;
        return false;
    }
    return true;
}

}  // namespace engine::gles
