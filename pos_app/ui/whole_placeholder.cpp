// Keeps a field's placeholder whole.
#include "pos_app/ui/whole_placeholder.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace pos::app {

namespace {

// The width the field needs for its placeholder, measured as QLineEdit measures its size hint.
int placeholderWidth(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame()
        ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
        : 0;
    const QMargins margins = field.textMargins();
    // The line edit's own margin of 2 on each side of its text, and a pixel for rounding.
    int text = field.fontMetrics().horizontalAdvance(field.placeholderText()) + 4 + 1 +
        margins.left() + margins.right();
    // Icons (the clear button, a leading mark) take their room from the text.
    for (const QToolButton* icon :
         field.findChildren<const QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        text += icon->sizeHint().width();
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, field.fontMetrics().height()),
                           &field)
        .width();
}

const QString keeperName = QStringLiteral("placeholder-width");

class PlaceholderWidth : public QObject {
public:
    explicit PlaceholderWidth(QLineEdit* field) : QObject(field), m_field(field)
    {
        setObjectName(keeperName);
        field->installEventFilter(this);
    }

    void setLeastWidth(int width) { m_least = width; }
    void apply() { m_field->setMinimumWidth(std::max(m_least, placeholderWidth(*m_field))); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // After the field has taken the change: the filter sees the event first.
            QMetaObject::invokeMethod(
                this, [this] { apply(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
    int m_least = 0;
};

} // namespace

void keepPlaceholderWhole(QLineEdit* field, int leastWidth)
{
    // Only this file names a child so, and it names only keepers.
    auto* kept = static_cast<PlaceholderWidth*>(
        field->findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly));
    if (!kept)
        kept = new PlaceholderWidth(field);
    kept->setLeastWidth(leastWidth);
    kept->apply();
}

} // namespace pos::app
