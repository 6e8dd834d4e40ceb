#pragma once
// Rich-text markup of interface texts, parsed into runs of uniform style for the renderer.
// Understood tags: <b> </b>, <i> </i>, <color=#rrggbb> or <color=#rrggbbaa> or a colour name
// (white, black, red, green, blue, yellow, orange, grey) with </color>, <size=N> (units) or
// <size=N%> with </size>, <br> (line break), <sprite=N> and <sprite index=N> (inline picture N of
// the default sprite sheet). Closing tags pop the innermost open one of their kind. Anything else
// in angle brackets, and a '<' with no '>', stays literal text, so user texts cannot break a label.

#include "platform/Math.h"

#include <string>
#include <vector>

namespace eng
{

struct TextRun
{
    enum class Kind
    {
        Text,
        Sprite,
        LineBreak,
    };
    Kind kind = Kind::Text;
    std::string text;    // UTF-8, Text runs only
    int spriteIndex = 0; // Sprite runs only
    Color color = Color::White();
    float size = 0.0f;
    bool bold = false;
    bool italic = false;

    bool operator==(const TextRun&) const = default;
};

class RichText
{
public:
    // Runs of `source` starting from the given base style. Adjacent text of one style is one run.
    static std::vector<TextRun> Parse(const std::string& source, Color baseColor, float baseSize);
    // The text with markup removed: sprites dropped, <br> as a newline; what a screen reader says.
    static std::string StripTags(const std::string& source);
};

} // namespace eng
