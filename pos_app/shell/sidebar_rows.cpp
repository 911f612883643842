// Draws the sidebar's rows, headers, labels and search controls.
#include "pos_app/shell/sidebar_rows.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/count_badge.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/motion.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the sidebar's clickable parts from layouts of themed icons and texts. NavRow and
// GroupHeader share NavControl, whose constructor registers the accessibility factory that reports
// their selected and expanded states; SearchButton and IconButton stand directly on Tappable. All
// four fill their layout and then call contentAdded, and they leave painting to two overrides:
// paintSurface for the background and stateLayerColor for the state layer. Colours are kept as
// theme roles, not values, so they are looked up in the theme in use.
const ColorRef primary = ColorRef::role(&ColorScheme::primary);
const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
const ColorRef plain = ColorRef::role(&ColorScheme::onSurface);
constexpr double searchRadius = 20;

// Reads the selected and expanded states that Qt's own button interface does not know.
class NavControlAccessible : public QAccessibleWidget {
public:
    explicit NavControlAccessible(NavControl* control)
        : QAccessibleWidget(control, QAccessible::Button)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* control = static_cast<const NavControl*>(widget());
        state.selectable = true;
        state.selected = control->isSelected();
        // Without an expanded value the control is reported as neither expandable nor collapsed,
        // so a plain row does not sound like a closed group.
        if (const auto expanded = control->expanded()) {
            state.expandable = true;
            state.expanded = *expanded;
            state.collapsed = !*expanded;
        }
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<NavControl*>(widget())->click();
    }
};

// qobject_cast also matches classes derived from NavControl, so one factory serves rows and group
// headers. Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* navControlInterface(const QString&, QObject* object)
{
    if (auto* control = qobject_cast<NavControl*>(object))
        return new NavControlAccessible(control);
    return nullptr;
}

void installAccessibility()
{
    // A static local is initialised once, so the factory is registered a single time however many
    // controls are made.
    static const bool installed = [] {
        QAccessible::installFactory(navControlInterface);
        return true;
    }();
    (void)installed;
}

void paintSelection(QPainter& painter, const QRectF& box, const QWidget* widget, double level)
{
    QColor tint = themeOf(widget).color(&ColorScheme::primary);
    tint.setAlphaF(float(0.12 * level));
    QPainterPath shape;
    shape.addRoundedRect(box, 12, 12);
    painter.fillPath(shape, tint);
}

// An icon with the count on its upper end corner, which follows the layout direction.
class BadgedIcon : public QWidget {
public:
    BadgedIcon(const QIcon& icon, ColorRef color, const QString& count)
    {
        // Leaves 8 on either side of the 24 wide icon, which gives the badge a corner to sit on,
        // and 1 above and below.
        setFixedSize(40, 26);
        (new ThemedIcon(icon, 24, color, this))->move(8, 1);
        if (!count.isEmpty()) {
            m_badge = makeCountBadge(count, 16);
            m_badge->setParent(this);
            // Sized before place(), which needs the badge's width: 18 wide, it would sit at x 22
            // left to right and at 0 right to left.
            m_badge->adjustSize();
            place();
        }
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // move() takes plain coordinates that Qt does not mirror, so the badge is placed again
        // when the direction flips.
        if (event->type() == QEvent::LayoutDirectionChange)
            place();
        QWidget::changeEvent(event);
    }

private:
    void place()
    {
        if (m_badge)
            m_badge->move(isRightToLeft() ? 0 : width() - m_badge->width(), 0);
    }
    QWidget* m_badge = nullptr;
};

// The lines a label takes under an icon of the narrow rail: one, or two for a label of several
// words too long for one ("Коммерческие предложения"), broken at the space nearest its middle.
QStringList narrowLines(const QString& label)
{
    constexpr qsizetype oneLine = 10;
    if (label.size() <= oneLine)
        return label.isEmpty() ? QStringList() : QStringList{label};
    // For "Purchase orders", 15 long, the middle is 7: no space lies before it, the one after is
    // at 8, and the lines are "Purchase" and "orders". At equal distance the earlier space wins.
    const qsizetype middle = label.size() / 2;
    const qsizetype before = label.lastIndexOf(QLatin1Char(' '), middle);
    const qsizetype after = label.indexOf(QLatin1Char(' '), middle);
    qsizetype at = before;
    if (at < 0 || (after >= 0 && after - middle < middle - before))
        at = after;
    // One long word stays whole; buildNarrow shrinks it to fit.
    if (at < 0)
        return {label};
    return {label.left(at), label.mid(at + 1)};
}

} // namespace

// The group header's arrow, turning half a turn as the group opens.
class TurningArrow : public QWidget {
public:
    explicit TurningArrow(bool open) : m_turn(open ? 1.0 : 0.0) { setFixedSize(20, 20); }
    void turnTo(bool open)
    {
        // Starts from where the arrow stands now, so a toggle in mid-turn carries on without a
        // jump: closing from 0.4 is at 0.2 when t is 0.5.
        const double from = m_turn, to = open ? 1.0 : 0.0;
        // The motion of the previous turn is deleted first so that two turns do not drive m_turn
        // at once; on the first turn it is null, which delete accepts.
        delete m_motion;
        m_motion = new QObject(this);
        growFromZero(m_motion, 180, [this, from, to](double t) {
            m_turn = from + (to - from) * t;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the origin to the centre for the rotation and back again for drawing; otherwise
        // the icon would swing around its top left corner.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(180.0 * m_turn);
        painter.translate(-width() / 2.0, -height() / 2.0);
        paintTintedIcon(painter, appIcon(Icon::expandMore), rect(),
                        muted.resolve(themeOf(this), palette().color(QPalette::WindowText)));
    }

private:
    double m_turn;
    QObject* m_motion = nullptr;
};

NavControl::NavControl(std::function<void()> onTap, double radius, QWidget* parent)
    : Tappable(std::move(onTap), radius, parent)
{
    installAccessibility();
}

NavRow::NavRow(const NavRowLook& look, std::function<void()> onTap, QWidget* parent)
    : NavControl(std::move(onTap), 12, parent)
{
    setSelected(look.selected);
    setAccessibleName(look.label);
    // A missing or zero count leaves the text empty, which both layouts take as no badge.
    if (look.badge && *look.badge > 0)
        m_badgeText = QString::number(*look.badge);
    if (look.collapsed)
        buildNarrow(look);
    else
        buildWide(look);
}

void NavRow::buildNarrow(const NavRowLook& look)
{
    const ColorRef color = look.selected ? primary : look.muted ? muted : plain;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(2);
    column->addWidget(
        new BadgedIcon(look.selected ? look.selectedIcon : look.icon, color, m_badgeText), 0,
        Qt::AlignHCenter);
    // The short label is for the rail alone; the tooltip and the accessible name keep the full
    // one.
    m_compactText = look.compactLabel.value_or(look.label);
    const TextLook small = TextLook(TextRole::labelSmall).withWeight(look.selected ? 700 : 500);
    for (const QString& line : narrowLines(m_compactText)) {
        auto* text = new ThemedText(line, small, color);
        text->setAlignment(Qt::AlignHCenter);
        // The rail is as narrow as its icons: a word wider than that is drawn smaller, whole.
        text->setShrinkToFit(true);
        column->addWidget(text);
    }
    setToolTip(look.label);
    contentAdded(48);
}

void NavRow::buildWide(const NavRowLook& look)
{
    const ColorRef color = look.selected ? primary : look.muted ? muted : plain;
    auto* row = new QHBoxLayout(this);
    // An indented row's text starts at 28 + 18 + 12 = 58, another row's at 12 + 20 + 12 = 44, so
    // nested rows stand in from the group's header.
    row->setContentsMargins(look.indented ? 28 : 12, 4, 12, 4);
    row->setSpacing(12);
    const int iconSize = look.indented ? 18 : 20;
    // Unlike in the narrow form, an unselected icon is muted here even when the text is not.
    row->addWidget(new ThemedIcon(look.selected ? look.selectedIcon : look.icon, iconSize,
                                  look.selected ? primary : muted),
                   0, Qt::AlignVCenter);
    const int weight = look.selected ? 700 : look.indented ? 500 : 600;
    auto* text =
        new ThemedText(look.label, TextLook(TextRole::labelLarge).withWeight(weight), color);
    text->setMaxLines(2); // as the group headers: a long module name wraps in the rail's width
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (!m_badgeText.isEmpty())
        row->addWidget(makeCountBadge(m_badgeText), 0, Qt::AlignVCenter);
    contentAdded(40);
}

void NavRow::animateSelection()
{
    // m_tint goes from 0 to 1 in 200 ms; paintSurface reads it, so each step asks for a repaint.
    growFromZero(this, 200, [this](double t) {
        m_tint = t;
        update();
    });
}

void NavRow::paintSurface(QPainter& painter, const QRectF& box)
{
    if (isSelected())
        paintSelection(painter, box, this, m_tint);
}

QColor NavRow::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

GroupHeader::GroupHeader(const QIcon& icon, const QIcon& activeIcon, const QString& label,
                         bool open, bool active, std::optional<int> badgeTotal,
                         std::function<void()> onToggle, QWidget* parent)
    : NavControl(std::move(onToggle), 12, parent)
{
    setAccessibleName(label);
    // From here on expanded() has a value, which badgeText relies on when it dereferences it.
    setExpanded(open);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 8, 4);
    row->setSpacing(12);
    row->addWidget(new ThemedIcon(active ? activeIcon : icon, 20, active ? primary : muted), 0,
                   Qt::AlignVCenter);
    auto* text =
        new ThemedText(label, TextLook(TextRole::labelLarge).withWeight(active ? 700 : 600),
                       active ? primary : plain);
    text->setMaxLines(2);
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (badgeTotal && *badgeTotal > 0) {
        m_badgeCount = QString::number(*badgeTotal);
        m_badge = makeCountBadge(m_badgeCount);
        row->addWidget(m_badge, 0, Qt::AlignVCenter);
    }
    m_arrow = new TurningArrow(open);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    contentAdded(42);
    // The total shows while the group is closed. The badge is already in the layout and so has
    // this header as parent; shown without one it would open as a window of its own.
    if (m_badge)
        m_badge->setVisible(!open);
}

void GroupHeader::setOpen(bool open)
{
    // Asking for the present state changes nothing, so the arrow does not start another turn.
    if (expanded() == open)
        return;
    setExpanded(open);
    m_arrow->turnTo(open);
    if (m_badge)
        m_badge->setVisible(!open);
}

QString GroupHeader::badgeText() const
{
    return m_badge && !*expanded() ? m_badgeCount : QString();
}

void GroupHeader::paintSurface(QPainter&, const QRectF&)
{
}

QColor GroupHeader::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

QWidget* makeGroupLabel(const QString& label, bool collapsed)
{
    // Made without a parent, so it belongs to the caller until a layout or parent takes it.
    auto* holder = new QWidget;
    holder->setAccessibleName(label);
    auto* layout = new QHBoxLayout(holder);
    // In the collapsed rail a short line stands in for the words, and the holder's accessible name
    // still carries the label.
    if (collapsed) {
        layout->setContentsMargins(0, 8, 0, 8);
        auto* divider = new QFrame;
        divider->setProperty("variant", QStringLiteral("divider"));
        divider->setFixedSize(32, 1);
        layout->addWidget(divider, 0, Qt::AlignHCenter);
        return holder;
    }
    layout->setContentsMargins(12, 12, 12, 4);
    layout->addWidget(new ThemedText(
        label, TextLook(TextRole::labelSmall).withWeight(700).withLetterSpacing(0.8).inCapitals(),
        muted));
    return holder;
}

SearchButton::SearchButton(const QString& text, const QString& shortcutHint,
                           std::function<void()> onTap, QWidget* parent)
    : Tappable(std::move(onTap), searchRadius, parent)
{
    setObjectName(QStringLiteral("module-search"));
    setAccessibleName(text);
    setToolTip(shortcutHint);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(new ThemedIcon(appIcon(Icon::search), 18, muted), 0, Qt::AlignVCenter);
    auto* hint = new ThemedText(text, TextLook(TextRole::bodyMedium), muted);
    hint->setMaxLines(2); // the longer languages' hint wraps in the rail's width
    row->addWidget(hint, 1, Qt::AlignVCenter);
    contentAdded(40);
}

void SearchButton::paintSurface(QPainter& painter, const QRectF& box)
{
    // The radius of the state layer too: a hint on two lines makes the button taller than a pill.
    QPainterPath shape;
    shape.addRoundedRect(box, searchRadius, searchRadius);
    painter.fillPath(shape, themeOf(this).color(&ColorScheme::surfaceContainerHighest));
}

QColor SearchButton::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

IconButton::IconButton(const QIcon& icon, const QString& tooltip, std::function<void()> onTap,
                       QWidget* parent)
    : Tappable(std::move(onTap), 20, parent)
{
    setAccessibleName(tooltip);
    setToolTip(tooltip);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->addWidget(new ThemedIcon(icon, 20, muted), 0, Qt::AlignCenter);
    contentAdded(40);
    // Margins of 10 around the 20 wide icon fill the 40 exactly. Fixed after contentAdded, so this
    // size has the last word.
    setFixedSize(40, 40);
}

void IconButton::paintSurface(QPainter&, const QRectF&)
{
}

QColor IconButton::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

} // namespace pos::app
