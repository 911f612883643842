// Keeps one laid-out text per distinct text and frame for the widgets that share them.
#include "pos_app/ui/shared_text_lines.h"

#include <algorithm>

namespace pos::app {

// Looks up lines by text, then by frame, and hands out shared ownership of them. An entry of
// another width is refitted in place, which every holder sees; if that fails, new lines take over
// the entry while earlier holders keep theirs. Entries stay until forgetUnheld is called.
std::shared_ptr<TextLines> SharedTextLines::linesOf(const QString& text, const TextFrame& frame,
                                                    double width)
{
    std::vector<Kept>& kept = m_kept[text];
    const auto same = std::ranges::find(kept, frame, &Kept::frame);
    if (same != kept.end() && (same->lines->width() == width || same->lines->fitTo(width)))
        return same->lines;
    auto lines = std::make_shared<TextLines>();
    lines->layOut(text, frame, width);
    if (same != kept.end())
        same->lines = lines;
    else
        kept.push_back({frame, lines});
    return lines;
}

void SharedTextLines::forgetUnheld()
{
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        // A count of 1 is the cache's own reference, so no one else holds the lines.
        std::erase_if(it.value(), [](const Kept& kept) { return kept.lines.use_count() == 1; });
        it = it.value().empty() ? m_kept.erase(it) : std::next(it);
    }
}

std::size_t SharedTextLines::size() const
{
    std::size_t count = 0;
    for (const std::vector<Kept>& kept : m_kept)
        count += kept.size();
    return count;
}

} // namespace pos::app
