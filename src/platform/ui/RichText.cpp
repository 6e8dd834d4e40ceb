/*
 * Turns a marked-up string into a list of styled runs in a single pass from left to right. Parse
 * gathers plain characters in a buffer, flushes them with the current style when it meets a
 * possible tag, and lets ApplyTag change the style or add a run. ParseState carries the open
 * styles and the finished runs between these steps. A tag that ApplyTag refuses goes back into the
 * text, so malformed input never fails the parse. StripTags runs the same parser and keeps just
 * the words and line breaks.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace eng
{

namespace
{

// Parse puts the base colour and size at the bottom of the two stacks and closing tags never pop
// that last entry, so back() is valid throughout. Bold and italic need no values, so a nesting
// depth is enough for them.
struct ParseState
{
    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    int italicDepth = 0;
    std::vector<TextRun> runs;

    TextRun Styled(TextRun::Kind kind) const
    {
        TextRun run;
        run.kind = kind;
        run.color = colors.back();
        run.size = sizes.back();
        run.bold = boldDepth > 0;
        run.italic = italicDepth > 0;
        return run;
    }

    void AppendText(const std::string& text)
    {
        TextRun run = Styled(TextRun::Kind::Text);
        // Joins text to the previous run when every style field matches, so a refused tag or an
        // empty pair such as <b></b> does not split a run.
        if (!runs.empty() && runs.back().kind == TextRun::Kind::Text && runs.back().color == run.color &&
            runs.back().size == run.size && runs.back().bold == run.bold && runs.back().italic == run.italic)
        {
            runs.back().text += text;
            return;
        }
        run.text = text;
        runs.push_back(std::move(run));
    }
};

std::string Lower(std::string s)
{
    for (char& ch : s)
    {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return s;
}

std::string Unquote(const std::string& s)
{
    // Both ends must carry the same quote mark. The length check keeps a lone quote from being
    // taken as its own partner.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

bool ParseNumber(const std::string& s, float& out)
{
    if (s.empty())
    {
        return false;
    }
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole string must be consumed, so "12px" is refused and not read as 12.
    return end == s.c_str() + s.size();
}

bool ParseInt(const std::string& s, int& out)
{
    // Nine digits reach at most 999999999, which fits a 32-bit int, so atoi below cannot overflow.
    // Signs fail the digit check.
    if (s.empty() || s.size() > 9)
    {
        return false;
    }
    for (char ch : s)
    {
        if (!std::isdigit(static_cast<unsigned char>(ch)))
        {
            return false;
        }
    }
    out = std::atoi(s.c_str());
    return true;
}

bool ParseHexColor(const std::string& s, Color& out)
{
    if (s.size() < 2 || s[0] != '#')
    {
        return false;
    }
    std::string hex = s.substr(1);
    for (char ch : hex)
    {
        if (!std::isxdigit(static_cast<unsigned char>(ch)))
        {
            return false;
        }
    }
    if (hex.size() == 3 || hex.size() == 4)
    {
        std::string wide;
        for (char ch : hex)
        {
            // The short form doubles each digit, so "f80" becomes "ff8800" and shares the path of
            // the long form.
            wide += std::string(2, ch);
        }
        hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8)
    {
        return false;
    }
    // Reads two hex digits as a fraction of 255: in "ff8800" the channels are 1, 136 / 255 = 0.533
    // and 0.
    auto channel = [&hex](std::size_t i)
    { return static_cast<float>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = {channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f};
    return true;
}

bool ParseColor(const std::string& value, Color& out)
{
    std::string v = Lower(Unquote(value));
    struct Named
    {
        const char* name;
        Color color;
    };
    static const Named NAMED[] = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& named : NAMED)
    {
        if (v == named.name)
        {
            out = named.color;
            return true;
        }
    }
    return ParseHexColor(v, out);
}

// Applies one tag's effect; false when the tag is not markup (then it is shown as text).
bool ApplyTag(const std::string& rawTag, ParseState& state, float baseSize)
{
    std::string tag = Lower(rawTag);
    std::size_t eq = rawTag.find('=');
    // Without '=' the name is the whole tag and the value is empty, which the parsers below
    // refuse, so a bare <color> stays text.
    std::string name = Lower(rawTag.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : Unquote(rawTag.substr(eq + 1));
    if (tag == "b" || tag == "i")
    {
        ++(tag == "b" ? state.boldDepth : state.italicDepth);
        return true;
    }
    if (tag == "/b" || tag == "/i")
    {
        int& depth = tag == "/b" ? state.boldDepth : state.italicDepth;
        // A stray closing tag stops at zero. A negative depth would swallow the next opening tag.
        depth = depth > 0 ? depth - 1 : 0;
        return true;
    }
    if (tag == "br" || tag == "br/" || tag == "br /")
    {
        state.runs.push_back(state.Styled(TextRun::Kind::LineBreak));
        return true;
    }
    if (tag == "/color" || tag == "/size")
    {
        if (tag == "/color" && state.colors.size() > 1)
        {
            state.colors.pop_back();
        }
        if (tag == "/size" && state.sizes.size() > 1)
        {
            state.sizes.pop_back();
        }
        return true;
    }
    if (name == "color")
    {
        Color c;
        if (!ParseColor(value, c))
        {
            return false;
        }
        state.colors.push_back(c);
        return true;
    }
    if (name == "size")
    {
        // A percentage refers to the base size, not to the enclosing size: with base 20,
        // <size=150%> gives 30 even inside <size=40>.
        bool percent = !value.empty() && value.back() == '%';
        float n = 0.0f;
        if (!ParseNumber(percent ? value.substr(0, value.size() - 1) : value, n) || n < 0.0f)
        {
            return false;
        }
        state.sizes.push_back(percent ? baseSize * n / 100.0f : n);
        return true;
    }
    if (name == "sprite" || name == "sprite index")
    {
        int index = 0;
        if (!ParseInt(value, index))
        {
            return false;
        }
        TextRun run = state.Styled(TextRun::Kind::Sprite);
        run.spriteIndex = index;
        state.runs.push_back(std::move(run));
        return true;
    }
    // Each refusal happens before the state is changed, so the caller can treat the tag as plain
    // text.
    return false;
}

} // namespace

std::vector<TextRun> RichText::Parse(const std::string& source, Color baseColor, float baseSize)
{
    ParseState state;
    state.colors.push_back(baseColor);
    state.sizes.push_back(baseSize);
    std::size_t i = 0;
    std::string literal;
    while (i < source.size())
    {
        std::size_t close = source[i] == '<' ? source.find('>', i + 1) : std::string::npos;
        if (close != std::string::npos)
        {
            // Flush first: the tag may change the style of what follows. Text of an unchanged
            // style merges into the same run, so flushing before a non-tag costs nothing.
            if (!literal.empty())
            {
                state.AppendText(literal);
                literal.clear();
            }
            if (ApplyTag(source.substr(i + 1, close - i - 1), state, baseSize))
            {
                i = close + 1;
                continue;
            }
        }
        // After a refused tag only the '<' is taken as text and the scan resumes just behind it.
        // In "<<b>" the first '<' therefore stays literal and the <b> after it still works.
        literal += source[i];
        ++i;
    }
    if (!literal.empty())
    {
        state.AppendText(literal);
    }
    return state.runs;
}

std::string RichText::StripTags(const std::string& source)
{
    std::string out;
    // Colour and size are placeholders here, since only the kind and the text of each run are
    // read.
    for (const TextRun& run : Parse(source, Color::White(), 1.0f))
    {
        if (run.kind == TextRun::Kind::Text)
        {
            out += run.text;
        }
        else if (run.kind == TextRun::Kind::LineBreak)
        {
            out += '\n';
        }
    }
    return out;
}

} // namespace eng
