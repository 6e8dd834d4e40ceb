/*
 * Builds tweens for interface components out of a getter, a setter, an end value and a duration
 * handed to the engine's tween system. The lambdas hold a raw pointer to the component, so tweens
 * created here go through Owned, which ties them to the component's node. The scale shortcuts
 * forward to the node overloads instead.
 */
#include "platform/ui/UiTweens.h"

#include "platform/Engine.h"
#include "platform/NodeTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace eng
{
namespace
{

// The owner is the node even where the tween's target is a component: the target is the last
// argument given to To, and the two are set separately.
Tween Owned(Component& c, Tween tween)
{
    c.GetEngine().tweens.SetOwner(tween, &c.GetNode());
    return tween;
}

// Reads and writes a single coordinate (axis 0 is x, anything else y), so an X and a Y tween can
// run on the same element without overwriting each other.
Tween AnchorAxis(RectTransform& rect, int axis, float to, float duration)
{
    RectTransform* r = &rect;
    auto& tweens = rect.GetEngine().tweens;
    return Owned(rect, tweens.To<float>([r, axis] { return axis == 0 ? r->anchoredPosition.x : r->anchoredPosition.y; },
                                        [r, axis](float v)
                                        { (axis == 0 ? r->anchoredPosition.x : r->anchoredPosition.y) = v; },
                                        to, duration, &rect.GetNode()));
}

} // namespace

Tween DOAnchorPos(RectTransform& rect, Vec2 to, float duration)
{
    RectTransform* r = &rect;
    return Owned(rect, rect.GetEngine().tweens.To<Vec2>([r] { return r->anchoredPosition; },
                                                        [r](Vec2 v) { r->anchoredPosition = v; }, to, duration,
                                                        &rect.GetNode()));
}

Tween DOAnchorPosX(RectTransform& rect, float to, float duration)
{
    return AnchorAxis(rect, 0, to, duration);
}

Tween DOAnchorPosY(RectTransform& rect, float to, float duration)
{
    return AnchorAxis(rect, 1, to, duration);
}

Tween DOSizeDelta(RectTransform& rect, Vec2 to, float duration)
{
    RectTransform* r = &rect;
    return Owned(rect, rect.GetEngine().tweens.To<Vec2>([r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; },
                                                        to, duration, &rect.GetNode()));
}

Tween DOScale(RectTransform& rect, float to, float duration)
{
    return DOScale(rect.GetNode(), to, duration);
}

Tween DOScale(RectTransform& rect, Vec3 to, float duration)
{
    return DOScale(rect.GetNode(), to, duration);
}

Tween DOColor(Graphic& graphic, Color to, float duration)
{
    Graphic* g = &graphic;
    return Owned(graphic, graphic.GetEngine().tweens.To<Color>([g] { return g->color; }, [g](Color c) { g->color = c; },
                                                               to, duration, g));
}

// Writes only alpha and leaves red, green and blue alone. DOColor writes all four channels, so
// running both on one graphic makes them compete over alpha.
Tween DOFade(Graphic& graphic, float alpha, float duration)
{
    Graphic* g = &graphic;
    return Owned(graphic, graphic.GetEngine().tweens.To<float>([g] { return g->color.a; },
                                                               [g](float a) { g->color.a = a; }, alpha, duration, g));
}

Tween DOFade(CanvasGroup& group, float alpha, float duration)
{
    CanvasGroup* g = &group;
    return Owned(group, group.GetEngine().tweens.To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; },
                                                           alpha, duration, g));
}

Tween DOFillAmount(Image& image, float to, float duration)
{
    Image* i = &image;
    // Only the end value is clamped: a request for 1.5 ends at 1, while the starting fill is read
    // as it stands.
    return Owned(image,
                 image.GetEngine().tweens.To<float>([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; },
                                                    Clamp01(to), duration, i));
}

Tween DOText(Text& text, std::string_view to, float duration, bool richText, std::string_view scrambleChars)
{
    Text* t = &text;
    // The getter spells out its reference return type; a deduced one would copy the string on
    // every read. The richText argument is passed on as given and is not checked against the
    // label's own richText field.
    return Owned(text, text.GetEngine().tweens.Text([t]() -> const std::string& { return t->text; },
                                                    [t](const std::string& s) { t->text = s; }, to, duration,
                                                    scrambleChars, richText, t));
}

} // namespace eng
