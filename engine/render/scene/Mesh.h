#pragma once
// A mesh shared by renderers: the CPU data and its upload on the current render context's
// device, made on first draw and redone after the data changes.
#include <memory>

#include "engine/render/RenderMesh.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct MeshData;  // the animation module's imported geometry
class RenderDevice;

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(RenderMesh data) : data_(std::move(data)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const RenderMesh& Data() const { return data_; }
    void SetData(RenderMesh data);
    size_t VertexCount() const { return data_.VertexCount(); }
    // The device mesh (uploading it when needed); none without a render context or when the
    // data is invalid (logged once).
    MeshHandle Handle() const;

    // Converts imported glTF geometry (positions, normals, colours, skin, sub-meshes).
    static RenderMesh FromImported(const MeshData& imported);

private:
    RenderMesh data_;
    mutable MeshHandle handle_;
    mutable RenderDevice* device_ = nullptr;
    mutable bool dirty_ = true;
    mutable bool failed_ = false;
};

}  // namespace engine
