// Builds the bar list's rows and grows their bars when the list first shows.
#include "pos_app/ui/va_bar_list.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/motion.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <vector>

namespace pos::app {

// The 8-pixel track in surface container with its bar, grown to `fraction` by `progress`.
class BarTrack : public QWidget {
public:
    // Progress starts at zero, so only the empty track is painted until setProgress is called.
    BarTrack(double fraction, ColorRef bar) : m_fraction(fraction), m_bar(bar)
    {
        setFixedHeight(8);
    }

    double drawnFraction() const { return m_fraction * m_progress; }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(rect(), 4, 4);
        painter.fillPath(track, theme.color(&ColorScheme::surfaceContainer));
        // The clamp keeps the bar inside the track even if the fraction or the progress leaves 0
        // to 1: a drawn fraction of 1.1 fills the width and no more.
        const double width = std::clamp(drawnFraction(), 0.0, 1.0) * this->width();
        if (width <= 0)
            return;
        // The bar starts at the left edge, or ends at the right one in a right-to-left layout, so
        // it grows in reading direction.
        QRectF bar(0, 0, width, height());
        if (layoutDirection() == Qt::RightToLeft)
            bar.moveRight(this->width());
        QPainterPath fill;
        fill.addRoundedRect(bar, 4, 4);
        painter.fillPath(fill, m_bar.resolve(theme, Qt::transparent));
    }

private:
    double m_fraction;
    double m_progress = 0;
    ColorRef m_bar;
};

VaBarList::VaBarList(const QList<BarListItem>& items, int maxItems, QWidget* parent)
    : QWidget(parent)
{
    std::vector<double> values;
    for (const BarListItem& item : items)
        values.push_back(item.value);
    // The loop below runs over the fractions, not the items, and pairs them by index: there must
    // be no more fractions than items, and in the same order.
    const std::vector<double> fractions = barFractions(values, maxItems);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        const BarListItem& item = items[qsizetype(i)];
        auto* row = new QVBoxLayout;
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(0);

        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(new ThemedText(item.label, TextRole::bodyMedium), 1);
        line->addWidget(new ThemedText(item.display, TextRole::labelLarge));
        row->addLayout(line);
        row->addSpacing(6);

        // The first row alone gets the theme's primary colour; the rest share one fixed blue.
        auto* track = new BarTrack(fractions[i],
                                   i == 0 ? ColorRef::role(&ColorScheme::primary)
                                          : ColorRef::fixed(chartBlue));
        // Kept in row order, which sets both the order of drawnFractions and the timing in
        // showEvent.
        m_tracks.append(track);
        row->addWidget(track);
        if (item.note) {
            row->addSpacing(4);
            auto* note = new ThemedText(*item.note, TextRole::bodySmall,
                                        ColorRef::role(&ColorScheme::onSurfaceVariant));
            // Zero lifts the one-line default, so a long note wraps instead of being cut.
            note->setMaxLines(0);
            row->addWidget(note);
        }
        // Joining the column, which is already set on this widget, makes the list the parent of
        // the row's labels and track.
        column->addLayout(row);
    }
}

// Reports what the bars show now, not their targets: zeros before the first show, values in
// between while they grow.
QList<double> VaBarList::drawnFractions() const
{
    QList<double> drawn;
    for (const BarTrack* track : m_tracks)
        drawn.append(track->drawnFraction());
    return drawn;
}

void VaBarList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the flag keeps the bars at full
    // length then instead of growing them anew.
    if (m_grown)
        return;
    m_grown = true;
    // Rows finish one after another: 420 ms for the first, 60 ms more for each next.
    for (int i = 0; i < m_tracks.size(); ++i) {
        BarTrack* track = m_tracks[i];
        // The fourth row, with i = 3, takes 420 + 180 = 600 ms.
        growFromZero(track, 420 + 60 * i,
                     [track](double progress) { track->setProgress(progress); });
    }
}

} // namespace pos::app
