/*
 * Turns a text into line records that point back into it by byte offset, so no characters are
 * copied. The outer loop cuts at '\n'; with wrapping on, an inner loop cuts those pieces again at
 * spaces, and both paths emit through one helper that trims and measures. The block size comes
 * from a last pass over the finished lines.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"

namespace engine {

namespace {
// Trailing spaces are dropped before measuring, so they add nothing to the line's width.
void AddLine(const Font& font, int size, std::string_view text, size_t begin, size_t end,
             std::vector<TextLine>& out) {
    while (end > begin && text[end - 1] == ' ') --end;
    const float w = font.MeasureLine(size, text.substr(begin, end - begin)).x;
    out.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin), w});
}
}  // namespace

Vector2 LayoutText(const Font& font, int pointSize, std::string_view text, float maxWidth, bool wrap,
                   std::vector<TextLine>& lines) {
    lines.clear();
    size_t start = 0;
    // The <= makes an empty text, or the end after a final '\n', still yield one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!wrap) {
            AddLine(font, pointSize, text, start, end, lines);
        } else {
            // Greedy: extend the line word by word while it fits.
            size_t lineStart = start, lastFit = start;
            size_t pos = start;
            while (pos <= end) {
                size_t space = text.find(' ', pos);
                if (space == std::string_view::npos || space > end) space = end;
                const float w = font.MeasureLine(pointSize, text.substr(lineStart, space - lineStart)).x;
                // With 10-pixel characters and a width of 50, "ab cd ef" measures 20, 50, then 80,
                // so it breaks after "cd". Without lastFit > lineStart, an overlong first word
                // would emit empty lines forever.
                if (w > maxWidth && lastFit > lineStart) {
                    AddLine(font, pointSize, text, lineStart, lastFit, lines);
                    lineStart = lastFit;
                    while (lineStart < end && text[lineStart] == ' ') ++lineStart;
                    pos = lineStart;
                    lastFit = lineStart;
                    continue;
                }
                lastFit = space;
                if (space == end) break;
                pos = space + 1;
            }
            AddLine(font, pointSize, text, lineStart, end, lines);
        }
        start = end + 1;
    }
    float widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    return {widest, font.LineHeight(pointSize) * static_cast<float>(lines.size())};
}

}  // namespace engine
