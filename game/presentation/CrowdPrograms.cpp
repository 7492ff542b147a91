/*
 * Turns shader assets into device programs and keeps them in one process-wide map, keyed by a
 * string and tied to the device that made them. A request needs a current render context, looks in
 * the map first, and only on a miss reads what text it needs, with includes spliced in, and has
 * the device compile it. A failure returns an empty handle and stores nothing, so the next request
 * tries again. The handles belong to this cache: nobody should use one after Clear, which must run
 * while the context is still current if the programs are to be destroyed.
 */
#include "game/presentation/CrowdPrograms.h"

#include <map>
#include <sstream>

#include "engine/core/ContentFS.h"
#include "engine/core/Services.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/scene/RenderContext.h"

namespace game {

namespace {

// The device is stored beside the handle because a handle means something only on the device that
// created it.
struct Compiled {
    engine::RenderDevice* device = nullptr;
    engine::ProgramHandle program;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::map<std::string, Compiled, std::less<>>& Programs() {
    static std::map<std::string, Compiled, std::less<>> programs;
    return programs;
}

// The content service is looked up on every call, so one installed later takes over at once.
// Without it the shipped content is used, through an object built once.
const engine::ContentFS& Content() {
    if (const engine::ContentFS* fs = engine::Services::Get().content) return *fs;
    static const engine::ContentFS shipped{BULWARK_SHIPPED_CONTENT};
    return shipped;
}

// Appends the text of `path` to `out`, calling itself for each include with a depth one greater.
// On failure `out` may already hold the lines read before the fault, so its text is usable only
// when this returns true.
bool ReadResolved(std::string_view path, std::string& out, std::string* error, int depth) {
    // Ends the recursion when files include each other in a circle. A file that includes itself is
    // read at depths 0 to 8 and refused at depth 9.
    if (depth > 8) {
        if (error) *error = "shader '" + std::string(path) + "': includes nest too deep";
        return false;
    }
    std::string readError;
    std::optional<std::string> text = Content().ReadText(path, &readError);
    if (!text) {
        if (error) *error = "shader '" + std::string(path) + "': " + readError;
        return false;
    }
    // Includes are looked up beside the file that names them: "shaders/Crowd.vert" gives
    // "shaders/", and a path without a slash gives an empty folder.
    const std::string folder = [&] {
        const size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? std::string()
                                               : std::string(path.substr(0, slash + 1));
    }();
    std::istringstream lines(*text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t at = line.find("#include");
        // Only spaces or tabs may stand before the directive, so a line such as "// #include" is
        // copied as ordinary text.
        if (at != std::string::npos && line.find_first_not_of(" \t") == at) {
            const size_t open = line.find('"', at);
            // A missing opening quote is passed on as npos, so the single test below catches both
            // a missing opening and a missing closing quote.
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos) {
                if (error) {
                    *error = "shader '" + std::string(path) + "' line " + std::to_string(number) +
                             ": #include needs a quoted file name";
                }
                return false;
            }
            std::string included;
            if (!ReadResolved(folder + line.substr(open + 1, close - open - 1), included, error,
                              depth + 1))
                return false;
            out += included;
            continue;
        }
        // getline strips the line end, so it is put back. A file whose last line has none gains
        // one, which keeps the end of an include from running into the line that follows it.
        out += line;
        out += '\n';
    }
    return true;
}

// An entry made on another device counts as a miss. The caller then compiles again and overwrites
// it under the same key.
engine::ProgramHandle Cached(const std::string& key, engine::RenderDevice& device) {
    auto it = Programs().find(key);
    if (it != Programs().end() && it->second.device == &device) return it->second.program;
    return {};
}

}  // namespace

bool CrowdPrograms::ReadSource(std::string_view contentPath, std::string& out, std::string* error) {
    // ReadResolved only appends, so text left over from an earlier read must go first.
    out.clear();
    return ReadResolved(contentPath, out, error, 0);
}

engine::ProgramHandle CrowdPrograms::Get(CrowdProgram which, std::string* error) {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context) {
        if (error) *error = "crowd programs: there is no renderer";
        return {};
    }
    engine::RenderDevice& device = context->Device();
    // The bake is a compute program, so it leaves before the drawing names are chosen and is
    // cached by Compute under its "compute:" key.
    if (which == CrowdProgram::Bake) return Compute("shaders/AnimatorTextureBake.comp", error);
    const char* name = which == CrowdProgram::Creature  ? "Creature"
                       : which == CrowdProgram::Soldier ? "Soldier"
                       : which == CrowdProgram::Crowd   ? "Crowd"
                                                        : "Snow";
    // These keys are bare names, while the other methods put "files:", "compute:" or "source:" in
    // front of theirs, so a FromFiles program called "Snow" cannot be taken for this one.
    if (engine::ProgramHandle p = Cached(name, device)) return p;
    engine::ShaderSource source;
    source.name = name;
    const std::string vertex = std::string("shaders/") + name + ".vert";
    if (!ReadSource(vertex, source.vertex, error)) return {};
    if (which == CrowdProgram::Soldier) {
        // A soldier looks as the skinned figure it was: the same lit colour, only placed from
        // its baked pose.
        source.fragment = engine::ShaderLibrary::Skinned().fragment;
    } else {
        const std::string fragment =
            which == CrowdProgram::Snow ? "shaders/Snow.frag" : "shaders/Figure.frag";
        if (!ReadSource(fragment, source.fragment, error)) return {};
    }
    engine::ProgramHandle program = device.CreateProgram(source, error);
    if (program) Programs()[name] = {&device, program};
    return program;
}

engine::ProgramHandle CrowdPrograms::FromFiles(std::string_view name, std::string_view vertexPath,
                                               std::string_view fragmentPath, std::string* error) {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context) {
        if (error) *error = "program '" + std::string(name) + "': there is no renderer";
        return {};
    }
    engine::RenderDevice& device = context->Device();
    // The paths are not part of the key: a second call with the same name gets the first program,
    // whatever files it passes. Names must therefore differ wherever the files do.
    const std::string key = "files:" + std::string(name);
    if (engine::ProgramHandle p = Cached(key, device)) return p;
    engine::ShaderSource source;
    source.name = std::string(name);
    if (!ReadSource(vertexPath, source.vertex, error) ||
        !ReadSource(fragmentPath, source.fragment, error))
        return {};
    engine::ProgramHandle program = device.CreateProgram(source, error);
    if (program) Programs()[key] = {&device, program};
    return program;
}

engine::ProgramHandle CrowdPrograms::Compute(std::string_view contentPath, std::string* error) {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context) {
        if (error)
            *error = "compute program '" + std::string(contentPath) + "': there is no renderer";
        return {};
    }
    engine::RenderDevice& device = context->Device();
    const std::string key = "compute:" + std::string(contentPath);
    if (engine::ProgramHandle p = Cached(key, device)) return p;
    std::string source;
    if (!ReadSource(contentPath, source, error)) return {};
    // The search runs on the resolved text, so the kernel may also come from an include. Stopping
    // here gives an error that names the file before the device is asked to compile.
    if (source.find("CSMain") == std::string::npos) {
        if (error)
            *error = "compute program '" + std::string(contentPath) + "' has no kernel CSMain";
        return {};
    }
    engine::ProgramHandle program = device.CreateComputeProgram(contentPath, source, error);
    if (program) Programs()[key] = {&device, program};
    return program;
}

// The text is used only on a miss. Changed text under a name already cached has no effect until
// Clear or a change of device.
engine::ProgramHandle CrowdPrograms::ComputeFromSource(std::string_view name,
                                                       std::string_view source,
                                                       std::string* error) {
    engine::RenderContext* context = engine::RenderContext::Current();
    if (!context) {
        if (error) *error = "compute program '" + std::string(name) + "': there is no renderer";
        return {};
    }
    engine::RenderDevice& device = context->Device();
    const std::string key = "source:" + std::string(name);
    if (engine::ProgramHandle p = Cached(key, device)) return p;
    engine::ProgramHandle program = device.CreateComputeProgram(name, source, error);
    if (program) Programs()[key] = {&device, program};
    return program;
}

void CrowdPrograms::Clear() {
    engine::RenderContext* context = engine::RenderContext::Current();
    for (auto& [key, compiled] : Programs()) {
        // The stored pointer is compared before it is followed, because a device other than the
        // current one may no longer exist. Its programs are only forgotten, not destroyed.
        if (context && compiled.device == &context->Device())
            compiled.device->Destroy(compiled.program);
    }
    Programs().clear();
}

}  // namespace game
