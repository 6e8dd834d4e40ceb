/*
 * Keeps a sliding window of frame times and draws their mean and worst, with the app's own lines
 * below, as a text box over the picture. RecordFrame feeds the window whether or not the overlay
 * is visible; Draw builds the text afresh through Contents, lays it out and paints it.
 */
#include "platform/sdl/DevOverlay.h"

#include "platform/sdl/Font.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cstdio>

namespace eng
{

void DevOverlay::RecordFrame(float seconds)
{
    frames.push_back(seconds);
    while (frames.size() > WINDOW)
    {
        frames.pop_front();
    }
}

float DevOverlay::MeanFrameSeconds() const
{
    if (frames.empty())
    {
        return 0.0f;
    }
    float sum = 0.0f;
    for (float f : frames)
    {
        sum += f;
    }
    return sum / static_cast<float>(frames.size());
}

float DevOverlay::WorstFrameSeconds() const
{
    return frames.empty() ? 0.0f : *std::max_element(frames.begin(), frames.end());
}

std::string DevOverlay::Contents() const
{
    char head[96];
    float mean = MeanFrameSeconds();
    // The rate is the inverse of the mean, so a mean of 0.02 s shows as 20.0 ms and 50 fps; with
    // no frames recorded it shows 0 instead of dividing by zero.
    std::snprintf(head, sizeof head, "frame %.1f ms (%.0f fps), worst %.1f ms", mean * 1000.0f,
                  mean > 0.0f ? 1.0f / mean : 0.0f, WorstFrameSeconds() * 1000.0f);
    std::string text = head;
    if (lines)
    {
        for (const std::string& line : lines())
        {
            text += "\n" + line;
        }
    }
    return text;
}

void DevOverlay::Draw(Painter& painter, Font& font, SDL_Renderer* renderer, float outputHeight)
{
    if (!visible || !font.Loaded())
    {
        return;
    }
    // Overlay units are output pixels with y up, so the layout code is the interface's own.
    label.text = Contents();
    label.richText = false;
    label.fontSize = 16.0f;
    label.alignment = TextAlignment::TopLeft;
    label.wordWrapping = false;
    Rect box{8.0f, outputHeight - 8.0f - 110.0f, 330.0f, 110.0f};
    // Flips y about the output height. At a height of 720 the box spans y 602 to 712, which lands
    // 8 to 118 pixels below the top edge.
    painter.SetTransform(Affine2{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, outputHeight});
    painter.RoundRect(box, 8.0f, Color{0.0f, 0.0f, 0.0f, 0.7f});
    Rect inner{box.x + 10.0f, box.y + 6.0f, box.width - 20.0f, box.height - 12.0f};
    TextLayoutResult layout = LayoutText(font, label, inner, 1.0f);
    // Taken after the layout, so glyphs that the layout added to the atlas are uploaded before the
    // quads use them.
    SDL_Texture* atlas = font.Texture(renderer);
    if (atlas == nullptr)
    {
        return;
    }
    for (const TextGlyphQuad& q : layout.glyphs)
    {
        painter.TexturedQuad(atlas, q.corners, q.uv, Color{0.8f, 1.0f, 0.8f, 1.0f});
    }
    painter.Flush();
}

} // namespace eng
