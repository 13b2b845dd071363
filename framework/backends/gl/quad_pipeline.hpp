#pragma once

#include "framework/backends/gl/gl_resources.hpp"

namespace fw::gl {

// The quad program with its vertex layout: position, texture coordinate, colour, texture slot
// and palette row at attribute locations 0 to 4, the slots' pictures at texture units 0 to 7,
// the palette table at unit 8, `view_projection` in the uniform block at binding 0.
QuadPipeline make_quad_pipeline();

// Makes the index buffer cover at least `quads` quads.
void reserve_quads(QuadPipeline& pipeline, std::size_t quads);

}  // namespace fw::gl
