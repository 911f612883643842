// Lines of one-line texts that many widgets of a list show alike (the same date, register or
// status on every row), laid out once for all of them instead of once per widget.
#pragma once

#include "pos_app/ui/text_lines.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace pos::app {

class SharedTextLines {
public:
    // The lines of `text` set in `frame`, at `width`: those another widget holds, moved to that
    // width, or laid out anew. Only for texts that do not wrap, whose lines hold the same glyphs
    // at every width.
    std::shared_ptr<TextLines> linesOf(const QString& text, const TextFrame& frame, double width);
    // Forgets the lines that no widget holds any longer.
    void forgetUnheld();
    std::size_t size() const;

private:
    struct Kept {
        TextFrame frame;
        std::shared_ptr<TextLines> lines;
    };
    QHash<QString, std::vector<Kept>> m_kept;
};

} // namespace pos::app
