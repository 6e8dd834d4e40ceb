#pragma once
// Tween shortcuts for interface elements. RectTransform tweens target the element's node, like
// the node's transform tweens, so DOKill(node) stops both; Graphic (Image, Text) and CanvasGroup
// tweens target the component. Every tween dies with the element's node.

#include "platform/Tween.h"

#include <string_view>

namespace eng
{

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween DOAnchorPosX(RectTransform& rect, float to, float duration);
Tween DOAnchorPosY(RectTransform& rect, float to, float duration);
Tween DOSizeDelta(RectTransform& rect, Vec2 to, float duration);
Tween DOScale(RectTransform& rect, float to, float duration);
Tween DOScale(RectTransform& rect, Vec3 to, float duration);

// Colour and alpha of an Image or a Text.
Tween DOColor(Graphic& graphic, Color to, float duration);
Tween DOFade(Graphic& graphic, float alpha, float duration);
Tween DOFade(CanvasGroup& group, float alpha, float duration);
// The end value is held to 0..1.
Tween DOFillAmount(Image& image, float to, float duration);

// Reveals `to` code point by code point over the text shown before. With rich text, markup tags
// are not revealed letter by letter: they appear whole with the text around them, and a
// <sprite=...> picture counts as one character. With scramble characters (UTF-8), the part not
// revealed yet shows random ones of them.
Tween DOText(Text& text, std::string_view to, float duration, bool richText = true,
             std::string_view scrambleChars = {});

} // namespace eng
