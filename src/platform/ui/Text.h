#pragma once
// A label. `text` is the raw UTF-8 string the game sets, markup included; Runs() gives it parsed
// (see RichText.h), re-parsed only when text, colour, size or richText changed.

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng
{

// Where the text sits in its rectangle.
enum class TextAlignment
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldItalic,
};

class Text : public Graphic
{
public:
    std::string text;
    float fontSize = 36.0f; // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    bool wordWrapping = true;
    // Auto size: the renderer picks the largest size in [fontSizeMin, fontSizeMax] that fits.
    bool enableAutoSizing = false;
    float fontSizeMin = 18.0f;
    float fontSizeMax = 72.0f;
    float lineSpacing = 0.0f; // extra space between lines, canvas units
    // A rim of outlineColor this wide (canvas units) around the glyphs, for text over busy
    // backgrounds; 0 draws none. It fades with the text.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Sets `text` to `head` followed by `tail` inside the string's own storage: a label rewritten
    // as the game runs (a balance, a price) allocates nothing once it has held its longest text,
    // where assigning a string built by `+` allocates every time.
    void SetText(std::string_view head, std::string_view tail = {})
    {
        text.assign(head);
        text.append(tail);
    }

    // Style runs of the current text. Without richText the whole text is one literal run. The
    // reference is valid until the next call after a change.
    const std::vector<TextRun>& Runs() const;
    // The text without markup.
    std::string PlainText() const;

private:
    mutable std::vector<TextRun> runs;
    mutable std::string parsedText;
    mutable Color parsedColor;
    mutable float parsedSize = -1.0f;
    mutable bool parsedRich = true;
    mutable FontStyle parsedStyle = FontStyle::Normal;
};

} // namespace eng
