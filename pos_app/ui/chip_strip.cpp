// Chip strip.
#include "pos_app/ui/chip_strip.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>

#include <cstdlib>

namespace pos::app {

ChipStrip::ChipStrip(int height, int spacing, QWidget* parent) : QScrollArea(parent)
{
    setProperty("variant", QStringLiteral("chip-strip"));
    auto* chips = new QWidget;
    m_row = new QHBoxLayout(chips);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    // The holder is never narrower than its chips: past the room, the row scrolls.
    m_row->setSizeConstraint(QLayout::SetMinimumSize);
    m_row->addStretch(1);
    setWidget(chips);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The strip itself is no stop of the keyboard's: it would hold the focus where nothing shows.
    setFocusPolicy(Qt::NoFocus);
    // See-through: the window's background shows.
    chips->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setFixedHeight(height);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

void ChipStrip::addChip(QAbstractButton* chip)
{
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_row->insertWidget(m_row->count() - 1, chip); // before the closing stretch
}

void ChipStrip::removeChips()
{
    while (m_row->count() > 1) {
        QLayoutItem* item = m_row->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void ChipStrip::wheelEvent(QWheelEvent* event)
{
    // The row has no height to scroll: an ordinary wheel turns it sideways.
    QScrollBar* bar = horizontalScrollBar();
    const QPoint angle = event->angleDelta();
    const int turned = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    if (turned == 0 || bar->maximum() == 0) {
        event->ignore();
        return;
    }
    // A notch of the wheel (120) moves three steps, as a list does.
    bar->setValue(bar->value() - turned * 3 * bar->singleStep() / 120);
    event->accept();
}

} // namespace pos::app
