// Lays out the choice row and draws its switch or radio mark.
#include "pos_app/ui/choice_tile.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The mark of the row it sits in, drawn from the row's checked state.
class ChoiceMark : public QWidget {
public:
    // Holds a reference to the tile instead of a copy of its state, so each paint reads
    // isChecked() afresh. The tile must outlive the mark, which it does by becoming the mark's
    // parent through the row layout.
    ChoiceMark(ChoiceTile::Mark mark, const ChoiceTile& tile) : m_mark(mark), m_tile(tile)
    {
        setFixedSize(mark == ChoiceTile::Mark::toggle ? QSize(52, 32) : QSize(24, 24));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        if (m_mark == ChoiceTile::Mark::toggle)
            paintSwitch(painter, theme);
        else
            paintRadio(painter, theme);
    }

private:
    void paintSwitch(QPainter& painter, const AppTheme& theme) const
    {
        const bool on = m_tile.isChecked();
        // The 2-pixel outline is centred on the path, so the track is inset by 1 to keep the outer
        // half from being clipped: 52 by 32 leaves 50 by 30.
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(on ? Qt::NoPen : QPen(theme.color(&ColorScheme::outline), 2));
        painter.setBrush(
            theme.color(on ? &ColorScheme::primary : &ColorScheme::surfaceContainerHighest));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        // The thumb rests at the end side when on: the right, or the left right to left.
        const bool atRight = on == (layoutDirection() == Qt::LeftToRight);
        const double radius = on ? 12 : 8;
        // With a width of 52 the thumb's centre is at 36 or 16. The larger thumb, radius 12, then
        // ends 4 pixels from the widget's edge.
        const double centre = atRight ? width() - 16.0 : 16.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.color(on ? &ColorScheme::onPrimary : &ColorScheme::outline));
        painter.drawEllipse(QPointF(centre, height() / 2.0), radius, radius);
    }

    void paintRadio(QPainter& painter, const AppTheme& theme) const
    {
        const bool on = m_tile.isChecked();
        const QColor color =
            theme.color(on ? &ColorScheme::primary : &ColorScheme::onSurfaceVariant);
        // Taken from a QRectF, the centre of the 24-pixel box is exactly 12; QRect's integer
        // centre would be 11 and set the ring off balance.
        const QPointF centre = QRectF(rect()).center();
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 9, 9);
        if (on) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(centre, 5, 5);
        }
    }

    ChoiceTile::Mark m_mark;
    const ChoiceTile& m_tile;
};

} // namespace

ChoiceTile::ChoiceTile(Mark mark, std::function<void()> onTap, QWidget* parent)
    : Tappable(std::move(onTap), 12, parent), m_title(new ThemedText({}, TextRole::bodyLarge)),
      m_help(
          new ThemedText({}, TextRole::bodyMedium, ColorRef::role(&ColorScheme::onSurfaceVariant)))
{
    setCheckable(true);
    m_title->setMaxLines(0);
    m_help->setMaxLines(0);
    m_help->hide();
    auto* textBox = new QWidget;
    auto* texts = new QVBoxLayout(textBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_help);

    auto* markView = new ChoiceMark(mark, *this);
    // The mark is a widget of its own that reads the state only while painting, so a toggle has to
    // ask it to repaint.
    connect(this, &QAbstractButton::toggled, markView, qOverload<>(&QWidget::update));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, mark == Mark::toggle ? 16 : 24, 8);
    row->setSpacing(16);
    if (mark == Mark::radio)
        row->addWidget(markView, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the texts all spare width, which holds a switch at the far end. The
    // layout mirrors itself right to left, as the thumb does.
    row->addWidget(textBox, 1, Qt::AlignVCenter);
    if (mark == Mark::toggle)
        row->addWidget(markView, 0, Qt::AlignVCenter);
    contentAdded(56);
}

// The visible words belong to child widgets and the button's own text stays unset, so the name and
// description are passed to assistive tools here. Call it again with an empty help to clear and
// hide the second line.
void ChoiceTile::setTexts(const QString& title, const QString& help)
{
    setAccessibleName(title);
    setAccessibleDescription(help);
    m_title->setText(title);
    m_help->setText(help);
    m_help->setVisible(!help.isEmpty());
}

QString ChoiceTile::title() const
{
    return m_title->text();
}

// QAbstractButton calls this on a click and would by default flip a checkable button. Left empty,
// it keeps isChecked(), and so the mark, unchanged by a tap.
void ChoiceTile::nextCheckState()
{
    // The owner sets the state once the choice has taken effect.
}

void ChoiceTile::paintSurface(QPainter&, const QRectF&)
{
    // The row lies flat on the page it is listed on.
}

QColor ChoiceTile::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

} // namespace pos::app
