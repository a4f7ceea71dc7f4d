#pragma once
// Resource loaders for the render layer's files: PNG images as sprites (the whole image, pivot
// at the centre, 100 pixels per unit) and TrueType fonts.

namespace engine {

// Lets Resources load .png, .ttf and .otf files (from the engine's list of types).
void RegisterRenderLoaders();

}  // namespace engine
