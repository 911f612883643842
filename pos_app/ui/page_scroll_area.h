// A frameless vertical scroll area for a whole page, see-through so the window's background shows.
#pragma once

#include <QScrollArea>

namespace pos::app {

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);

    // Takes `content` as the page; it is resized with the area.
    void setPage(QWidget* content);
};

} // namespace pos::app
