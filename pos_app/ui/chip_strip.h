// A row of chips that may be wider than its room: each chip keeps the width of its name and the
// row scrolls sideways under a slim bar that shows only when chips are out of sight, by that
// bar, the mouse wheel anywhere over the row, or a finger.
#pragma once

#include <QScrollArea>

class QAbstractButton;
class QHBoxLayout;

namespace pos::app {

class ChipStrip : public QScrollArea {
    Q_OBJECT
public:
    // `height` pixels high with the bar; chips `spacing` apart.
    ChipStrip(int height, int spacing, QWidget* parent = nullptr);

    // Adds `chip` at the row's end.
    void addChip(QAbstractButton* chip);
    // Deletes every chip.
    void removeChips();
    // The widget holding the chips, parent of anything that should go with them.
    QWidget* chips() const { return widget(); }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QHBoxLayout* m_row;
};

} // namespace pos::app
