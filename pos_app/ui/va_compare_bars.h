// Bars side by side comparing periods: each column a figure, a bar and a label; the present
// period's bar is filled in the primary colour.
#pragma once

#include "pos_app/ui/va_chart_items.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace pos::app {

class VaCompareBars : public QWidget {
    Q_OBJECT
public:
    VaCompareBars(const QList<CompareBarsItem>& items, double barHeight, QWidget* parent = nullptr);

    // The heights of the bars as drawn now, in item order.
    std::vector<double> drawnHeights() const;
    // The labels that do not fit their column's lines at the widget's width, for the layout
    // check: they are drawn, not laid out.
    QStringList cutLabels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<CompareBarsItem> m_items;
    std::vector<double> m_heights;
    double m_area;
    double m_progress = 0;
    bool m_grown = false;
};

} // namespace pos::app
