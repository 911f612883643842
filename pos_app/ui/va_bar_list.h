// A ranked list of up to `maxItems` rows, each a label, a figure and a bar scaled by the largest.
#pragma once

#include "pos_app/ui/va_chart_items.h"

#include <QList>
#include <QWidget>

namespace pos::app {

class BarTrack;

class VaBarList : public QWidget {
    Q_OBJECT
public:
    VaBarList(const QList<BarListItem>& items, int maxItems, QWidget* parent = nullptr);

    // The bars as drawn, in row order: the fraction of the track each fills now.
    QList<double> drawnFractions() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<BarTrack*> m_tracks;
    bool m_grown = false;
};

} // namespace pos::app
