#pragma once
// The developer overlay (F1): frame times and whatever lines the app adds (gold, level, gold per
// second), in a box in the top-left corner, drawn over everything.

#include "platform/ui/Text.h"

#include <SDL.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng
{

class Font;
class Painter;

class DevOverlay
{
public:
    bool visible = false;
    // Extra lines under the frame time, asked for each time the overlay is drawn.
    std::function<std::vector<std::string>()> lines;

    void Toggle() { visible = !visible; }
    void RecordFrame(float seconds);
    float MeanFrameSeconds() const;
    float WorstFrameSeconds() const;
    // The text the overlay shows now.
    std::string Contents() const;
    void Draw(Painter& painter, Font& font, SDL_Renderer* renderer, float outputHeight);

private:
    static constexpr std::size_t WINDOW = 120; // frames the figures cover
    std::deque<float> frames;
    Text label;
};

} // namespace eng
