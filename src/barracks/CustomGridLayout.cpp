/*
 * Moves the children of a panel into place as their number grows. Update compares the child count
 * with the one already handled and calls Arrange once for each count in between; Arrange passes
 * the cells to one of two switches. Many cases shift cells from where the previous count left
 * them, so counts must be arranged in rising order and once each, or the shifts add up wrongly.
 */
#include "barracks/CustomGridLayout.h"

#include "platform/ui/RectTransform.h"

#include <cmath>

namespace game
{

namespace
{
constexpr float SMALL = 170.0f;
constexpr float SMALLER = 150.0f;

using Cells = std::vector<eng::RectTransform*>;

void ShiftLeftByOwnWidth(const Cells& c, std::size_t last)
{
    for (std::size_t i = 0; i <= last; ++i)
    {
        // The step is the width divided by 1.4, so a cell 170 wide moves about 121 to the left.
        c[i]->anchoredPosition.x -= c[i]->sizeDelta.x / 1.4f;
    }
}

void SizeAll(const Cells& c, std::size_t count, float size)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        c[i]->sizeDelta = {size, size};
    }
}

void ArrangeUpToEight(const Cells& c, std::size_t n)
{
    switch (n)
    {
    case 5:
        ShiftLeftByOwnWidth(c, 3);
        // Measured from the fourth cell after its shift, so the shift has to come first.
        c[4]->anchoredPosition = {c[3]->anchoredPosition.x + 260.0f, 0.0f};
        break;
    case 6:
        // The fifth cell splits into a pair: from y 0 it rises to 95 and the sixth goes 240 lower,
        // to -145.
        c[4]->anchoredPosition.y += 95.0f;
        c[5]->anchoredPosition = {c[4]->anchoredPosition.x, c[4]->anchoredPosition.y - 240.0f};
        break;
    case 7:
        // Resizing comes before the shift because the shift depends on the width.
        SizeAll(c, 7, SMALL);
        ShiftLeftByOwnWidth(c, 5);
        c[6]->anchoredPosition = {c[5]->anchoredPosition.x + 260.0f, 0.0f};
        break;
    case 8:
        SizeAll(c, 8, SMALL);
        c[6]->anchoredPosition.y += 95.0f;
        c[7]->anchoredPosition = {c[6]->anchoredPosition.x, c[6]->anchoredPosition.y - 240.0f};
        break;
    default:
        break;
    }
}

void ArrangeFromNine(const Cells& c, std::size_t n)
{
    switch (n)
    {
    case 9:
        SizeAll(c, 9, SMALLER);
        for (std::size_t i = 0; i < 8; ++i)
        {
            // Even indices form the upper row and odd ones the middle row; with the ninth cell at
            // -235 the rows lie 200 apart.
            c[i]->anchoredPosition.y = i % 2 == 0 ? 165.0f : -35.0f;
        }
        c[8]->anchoredPosition = {0.0f, -235.0f};
        break;
    case 10:
        c[9]->sizeDelta = {SMALLER, SMALLER};
        // The ninth cell's place is copied before that cell moves; the two then part to about 260
        // between centres.
        c[9]->anchoredPosition = c[8]->anchoredPosition;
        c[8]->anchoredPosition.x -= 136.6667f;
        c[9]->anchoredPosition.x += 123.3334f;
        break;
    case 11:
        c[10]->sizeDelta = {SMALLER, SMALLER};
        c[8]->anchoredPosition.x = -250.0f;
        c[10]->anchoredPosition = {250.0f, c[9]->anchoredPosition.y};
        c[9]->anchoredPosition.x = 0.0f;
        break;
    case 12:
        c[11]->sizeDelta = {SMALLER, SMALLER};
        c[8]->anchoredPosition.x = c[1]->anchoredPosition.x;
        c[9]->anchoredPosition.x = c[3]->anchoredPosition.x;
        c[10]->anchoredPosition.x = c[5]->anchoredPosition.x;
        c[11]->anchoredPosition = {c[7]->anchoredPosition.x, c[10]->anchoredPosition.y};
        break;
    case 13:
    {
        c[12]->sizeDelta = {SMALLER, SMALLER};
        for (std::size_t i = 2; i <= 7; ++i)
        {
            // Integer division pairs the cells of a column: indices 2 and 3 move 60, 4 and 5 move
            // 120, 6 and 7 move 180. The bottom row below moves by the same amounts, so columns
            // stay aligned.
            c[i]->anchoredPosition.x -= 60.0f * static_cast<float>(i / 2);
        }
        for (std::size_t i = 9; i <= 11; ++i)
        {
            c[i]->anchoredPosition.x -= 60.0f * static_cast<float>(i - 8);
        }
        const float gap = c[11]->anchoredPosition.x - c[10]->anchoredPosition.x;
        c[12]->anchoredPosition = {c[7]->anchoredPosition.x + gap, c[7]->anchoredPosition.y};
        break;
    }
    case 14:
    {
        c[13]->sizeDelta = {SMALLER, SMALLER};
        c[13]->anchoredPosition = c[12]->anchoredPosition;
        // With rows at -35 and -235 this is -100, so the thirteenth cell drops from -35 to -135
        // and the new one rises to 65.
        const float g = (c[8]->anchoredPosition.y - c[7]->anchoredPosition.y) / 2.0f;
        c[12]->anchoredPosition.y += g;
        c[13]->anchoredPosition.y -= g;
        break;
    }
    case 15:
    {
        c[14]->sizeDelta = {SMALLER, SMALLER};
        c[14]->anchoredPosition = c[13]->anchoredPosition;
        // Continuing from 65 and -135, this is 200: the last column ends at -35, 165 and -235,
        // level with the three rows.
        const float g = c[13]->anchoredPosition.y - c[12]->anchoredPosition.y;
        c[12]->anchoredPosition.y += g / 2.0f;
        c[13]->anchoredPosition.y += g / 2.0f;
        c[14]->anchoredPosition.y -= 1.5f * g;
        break;
    }
    default:
        break;
    }
}
} // namespace

std::vector<eng::RectTransform*> CustomGridLayout::Cells() const
{
    std::vector<eng::RectTransform*> cells;
    for (const auto& child : GetNode().Children())
    {
        if (auto* rect = eng::RectTransform::Of(*child))
        {
            cells.push_back(rect);
        }
    }
    return cells;
}

void CustomGridLayout::Start()
{
    // Children present at the start count as arranged and stay where they were placed.
    arranged = Cells().size();
}

void CustomGridLayout::Update()
{
    const std::size_t count = Cells().size();
    // Cells that arrive together are arranged as if they came one by one.
    while (arranged < count && Enabled())
    {
        Arrange(++arranged);
    }
    arranged = count;
}

void CustomGridLayout::Arrange(std::size_t count)
{
    const std::vector<eng::RectTransform*> cells = Cells();
    // The size test protects the fixed indices used by the cases, since Arrange can be called from
    // outside with any count.
    if (count < 5 || count > 15 || cells.size() < count)
    {
        return;
    }
    if (count <= 8)
    {
        ArrangeUpToEight(cells, count);
    }
    else
    {
        ArrangeFromNine(cells, count);
    }
    if (count == 15)
    {
        SetEnabled(false);
    }
}

} // namespace game
