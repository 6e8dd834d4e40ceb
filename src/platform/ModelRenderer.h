#pragma once
// Marks a 3D node as drawn: the frontend builds the low-poly model named by `modelId` (for example
// "soldier/3", "target/bottle", "spot", "floor/env1") and draws it at the node's world transform.
// The game only names models; what they look like is the frontend's business.

#include "platform/Math.h"
#include "platform/Node.h"

#include <string>

namespace eng
{

class ModelRenderer : public Component
{
public:
    ModelRenderer() = default;
    explicit ModelRenderer(std::string id, Color tintColor = Color::White()) : modelId(std::move(id)), tint(tintColor)
    {
    }

    std::string modelId;
    Color tint = Color::White(); // multiplies the model's own colours; alpha fades it
    // The pose the frontend shows, set by the animator or the game ("idle", "run", "aim", "shoot", ...).
    std::string pose = "idle";
    float poseTime = 0.0f; // seconds into the pose, for drawing
};

} // namespace eng
