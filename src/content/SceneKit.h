#pragma once
// Small builders the scene files share: a rectangle at an anchor, one stretched over its parent, a
// picture, a bold label, a push button and a pop-up's 3D view, so each scene reads like a layout.

#include "barracks/ButtonAnimation.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace content::kit
{

inline eng::RectTransform& Rect(eng::Node& node, eng::Vec2 size, eng::Vec2 position, eng::Vec2 anchor = {0.5f, 0.5f},
                                eng::Vec2 pivot = {0.5f, 0.5f})
{
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// Covers its parent.
inline eng::RectTransform& Stretch(eng::Node& node)
{
    auto& rect = node.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

inline eng::Image& Picture(eng::Node& node, const std::string& sprite, bool touch)
{
    auto& image = node.AddComponent<eng::Image>();
    image.sprite = sprite;
    image.raycastTarget = touch;
    return image;
}

// A bold label that takes no touches.
inline eng::Text& Label(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 size,
                        eng::Vec2 position, float fontSize)
{
    eng::Node& node = parent.CreateChild(name);
    Rect(node, size, position);
    auto& label = node.AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.fontStyle = eng::FontStyle::Bold;
    label.wordWrapping = false;
    label.raycastTarget = false;
    return label;
}

// A button showing `sprite`, with a caption when one is given, that squashes when pressed.
inline eng::Button& PushButton(eng::Node& parent, const std::string& name, const std::string& sprite,
                               const std::string& caption, eng::Vec2 size, eng::Vec2 position)
{
    eng::Node& node = parent.CreateChild(name);
    Rect(node, size, position);
    Picture(node, sprite, true);
    if (!caption.empty())
    {
        Label(node, "Label", caption, size, {0.0f, 0.0f}, 48.0f);
    }
    auto& button = node.AddComponent<eng::Button>();
    node.AddComponent<game::ButtonAnimation>();
    return button;
}

// How a pop-up's camera frames the model it shows: from `eye` (relative to the model's place)
// towards `lookAt` (likewise), into the named render texture a RawImage of the pop-up shows.
struct PopUpView
{
    const char* cameraName;
    const char* texture;
    eng::Vec3 modelPosition; // far from the range and from every other pop-up's model
    eng::Vec3 eye;
    eng::Vec3 lookAt;
    float fieldOfView;
    eng::Vec2 textureSize;
    eng::Color background;
};

// The camera, switched off: it draws only while its pop-up shows.
inline eng::Node& PopUpCamera(eng::Node& root, const PopUpView& view)
{
    eng::Node& node = root.CreateChild(view.cameraName);
    node.localPosition = view.modelPosition + view.eye;
    node.LookAt(view.modelPosition + view.lookAt);
    auto& camera = node.AddComponent<eng::Camera>();
    camera.fieldOfView = view.fieldOfView;
    camera.targetTexture = view.texture;
    camera.targetTextureSize = view.textureSize;
    camera.backgroundColor = view.background;
    node.SetActive(false);
    return node;
}

} // namespace content::kit
