// Held width.
#include "pos_app/ui/held_width.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace pos::app {
namespace {

// Owned by the column; sets its width again each time its layout asks to be done again.
class WidthHolder : public QObject {
public:
    WidthHolder(QWidget& column, int width) : QObject(&column), m_column(column), m_width(width)
    {
        column.installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            fit();
        return false;
    }

private:
    void fit()
    {
        const QLayout* layout = m_column.layout();
        m_column.setFixedWidth(std::max(m_width, layout ? layout->totalMinimumSize().width() : 0));
    }

    QWidget& m_column;
    int m_width;
};

} // namespace

void holdWidth(QWidget& column, int width)
{
    new WidthHolder(column, width);
}

} // namespace pos::app
