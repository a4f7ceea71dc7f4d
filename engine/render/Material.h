#pragma once
// What a renderer draws with: a name and a colour multiplied into everything it draws.
// Shared between renderers through std::shared_ptr; Renderer::materials() gives a renderer
// its own copies before they are changed.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string name_, const Color& color_ = Color::white())
        : name(std::move(name_)), color(color_) {}

    std::string name = "Default";
    Color color = Color::white();

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine
