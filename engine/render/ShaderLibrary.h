#pragma once
// The shaders the engine ships: the shared prelude (version, standard uniforms and attributes,
// lighting and fog helpers) and the built-in programs every scene uses.
//
// Standard inputs a program may use (all optional):
//   attributes  a_position(0) a_normal(1) a_color(2) a_uv(3) a_joints(4) a_weights(5)
//               i_model(8..11) i_data(12) i_color(13); ModelMatrix() = u_model * i_model
//   uniforms    u_model u_view u_proj u_viewProj u_cameraPos _Time
//               u_lightDir u_lightColor u_ambient u_rimColor u_rimPower
//               u_fogMode u_fogColor u_fogParams (start, end, density)
//   helpers     BulwarkLit(albedo, normal, worldPos), BulwarkFog(colour, worldPos),
//               BakedPhase(time, startTime, timeOffset, length, loopOffset): the phase of a baked
//               loop, (time - startTime - timeOffset) / length + loopOffset
//               BakedPoseTexel(poses, texel, position, normal) (vertex stage): one texel of a
//               baked pose texture unpacked (layout in VertexAnimation.h)
// A program whose vertex stage reads i_model (or ModelMatrix()) can have equal plain draws merged
// into one instanced call.
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

struct BuiltinPrograms {
    ProgramHandle lit;      // lambert + ambient + rim, vertex colour x _Color x _MainTex, fog
    ProgramHandle unlit;    // _Color x _MainTex x vertex colour, fog
    ProgramHandle skinned;  // lit, skinned by up to 64 joints
    ProgramHandle crowd;    // lit, instanced, animated from a baked pose texture
    ProgramHandle sprite;   // overlay quads: _MainTex x vertex colour
    ProgramHandle text;     // overlay glyph quads: _MainTex.r as coverage x vertex colour
    ProgramHandle bake;     // compute "CSMain": vertex records into the baked textures
};

class ShaderLibrary {
public:
    static const std::string& Prelude();
    // The prelude for the vertex (true) or fragment (false) stage.
    static std::string Stage(bool vertex);

    static ShaderSource Lit();
    static ShaderSource Unlit();
    static ShaderSource Skinned();
    static ShaderSource Crowd();
    static ShaderSource Sprite();
    static ShaderSource Text();
    // The interface's quads: pictures, glyphs and plain colours in one program (SpriteBatch).
    static ShaderSource Interface();
    static const std::string& BakeCompute();

    // Compiles every built-in program; false (with the first error) if one fails.
    static bool CreateBuiltins(RenderDevice& device, BuiltinPrograms& out, std::string* error);
};

}  // namespace engine
