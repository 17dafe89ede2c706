#pragma once
// A textured quad drawn as the software renderer draws its two triangles (0, 1, 2) and
// (0, 2, 3) with no blending and no tint: the same pixels, the same texel for each.
#include <SDL.h>

#include <cstdint>

namespace eng {

// Writes the quad's texels into `out`, the pixels of `band` (row after row), where it covers
// them; other pixels are left alone. `texels` is the texture, tw x th, row after row.
void plain_quad(const SDL_Vertex v[4], const std::uint32_t* texels, int tw, int th, SDL_Rect band,
                std::uint32_t* out);

}  // namespace eng
