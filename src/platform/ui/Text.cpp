/*
 * Turns a label's raw string into styled runs on demand and keeps them, with a copy of the inputs
 * they came from, in mutable members, so a call with nothing changed costs only comparisons.
 */
#include "platform/ui/Text.h"

namespace eng
{

const std::vector<TextRun>& Text::Runs() const
{
    if (parsedSize == fontSize && parsedText == text && parsedColor == color && parsedRich == richText &&
        parsedStyle == fontStyle)
    {
        return runs;
    }
    parsedText = text;
    parsedColor = color;
    parsedSize = fontSize;
    parsedRich = richText;
    parsedStyle = fontStyle;
    if (richText)
    {
        runs = RichText::Parse(text, color, fontSize);
    }
    else
    {
        runs.clear();
        if (!text.empty())
        {
            TextRun run;
            run.text = text;
            run.color = color;
            run.size = fontSize;
            runs.push_back(std::move(run));
        }
    }
    // The label's own style is OR-ed in after parsing: it can add bold to an italic run, but it
    // never removes a style the markup set.
    bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
    bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
    for (TextRun& run : runs)
    {
        run.bold = run.bold || bold;
        run.italic = run.italic || italic;
    }
    return runs;
}

std::string Text::PlainText() const
{
    return richText ? RichText::StripTags(text) : text;
}

} // namespace eng
