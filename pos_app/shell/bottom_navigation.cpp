// Builds the bottom bar's items and the more sheet.
#include "pos_app/shell/bottom_navigation.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/shell/support_button.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Builds the bottom bar from a BottomBar: one item per destination, then a "more" item when the
// bar has one, and the sheet that this item opens. A tap on a place calls the navigate function
// with that destination's path; a tap on "more" builds a MoreSheet, whose rows close the sheet and
// then call a copy of the same function. Items and rows get their highlight when they are
// constructed and have no setter for it, so showing another place as current takes a new bar.
const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
const ColorRef onSurface = ColorRef::role(&ColorScheme::onSurface);

// One item of the bar: the icon over its label; the selected one sits on an indicator.
class BarItem : public Tappable {
public:
    BarItem(const QIcon& icon, const QString& label, bool selected, std::function<void()> onTap)
        : Tappable(std::move(onTap), 12), m_selected(selected),
          m_icon(new ThemedIcon(icon, 24, selected ? onSurface : muted))
    {
        // The text is drawn by a child widget, so the name is set on the button itself for screen
        // readers.
        setAccessibleName(label);
        setCheckable(true);
        setChecked(selected);
        auto* text =
            new ThemedText(label, TextLook(TextRole::labelMedium).withWeight(selected ? 700 : 500),
                           selected ? onSurface : muted);
        text->setAlignment(Qt::AlignHCenter);
        // Five items share a phone's width: a long label is drawn smaller, never cut.
        text->setShrinkToFit(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 12, 4, 12);
        column->setSpacing(4);
        column->addWidget(m_icon, 0, Qt::AlignHCenter);
        // Added without an alignment, so the label gets the column's full width and its own
        // AlignHCenter centres the text there. The icon above is aligned instead and keeps its own
        // size.
        column->addWidget(text);
        contentAdded(80);
        // Space-checkable buttons would toggle themselves; the bar decides the selection.
        connect(this, &QAbstractButton::toggled, this, [this] { setChecked(m_selected); });
    }

protected:
    void paintSurface(QPainter& painter, const QRectF&) override
    {
        if (!m_selected)
            return;
        // The icon is laid out directly in this item, so its geometry is already in the
        // coordinates the painter uses. An icon of 24 by 24 at (28, 12) has its centre at (40,
        // 24), which puts the 64 by 32 indicator at (8, 8). The radius of 16 is half that height
        // and rounds the ends fully.
        const QRectF icon = QRectF(m_icon->geometry());
        const QRectF pill(icon.center().x() - 32, icon.center().y() - 16, 64, 32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeOf(this).color(&ColorScheme::secondaryContainer));
        painter.drawRoundedRect(pill, 16, 16);
    }
    QColor stateLayerColor() const override { return themeOf(this).color(&ColorScheme::onSurface); }

private:
    // Fixed for the item's life; the toggled handler restores it. A click on the selected item
    // unchecks it, the handler checks it again, and the second toggled signal finds the value
    // already right, so the exchange ends there.
    bool m_selected;
    // A child of this item once the layout has it; the pointer is kept so that painting can follow
    // the icon's position.
    ThemedIcon* m_icon;
};

// A row of the more sheet: icon, label and a chevron, highlighted for the current place.
class SheetRow : public Tappable {
public:
    SheetRow(Destination destination, bool current, const AppLocalizations& l,
             std::function<void()> onTap)
        : Tappable(std::move(onTap), 12), m_current(current)
    {
        setObjectName(QStringLiteral("more-") + destinationName(destination));
        const QString label = destinationLabel(destination, l);
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 12, 0);
        row->setSpacing(16);
        row->addWidget(
            new ThemedIcon(destinationIcon(destination, current), 24, current ? onSurface : muted),
            0, Qt::AlignVCenter);
        // The stretch of 1 gives the label all the spare width and so keeps the chevron at the
        // row's far end.
        row->addWidget(new ThemedText(label, TextRole::bodyLarge), 1, Qt::AlignVCenter);
        row->addWidget(new DirectionalChevron(20, muted), 0, Qt::AlignVCenter);
        contentAdded(56);
    }
    bool isCurrent() const { return m_current; }

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override
    {
        if (!m_current)
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeOf(this).color(&ColorScheme::secondaryContainer));
        painter.drawRoundedRect(box, 12, 12);
    }
    QColor stateLayerColor() const override { return themeOf(this).color(&ColorScheme::onSurface); }

private:
    bool m_current;
};

} // namespace

// The highlight in the bar comes from `bar.selected`; `current` is only kept for the sheet, which
// marks its row by destination. `navigate` must hold a function, since a tap calls it without a
// check. The parameter `bar` has been moved from, so the body reads m_bar.
BottomNavigation::BottomNavigation(Providers& providers, BottomBar bar, Destination current,
                                   Navigate navigate, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_bar(std::move(bar)), m_current(current),
      m_navigate(std::move(navigate))
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("bottom-navigation"));
    setAccessibleName(l.navigationLabel());
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("variant", QStringLiteral("navigation-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    for (int position = 0; position < static_cast<int>(m_bar.items.size()); ++position) {
        // A copy for the tap handler, which runs long after the loop has ended.
        const Destination destination = m_bar.items[position];
        const bool selected = position == m_bar.selected;
        auto* item = new BarItem(destinationIcon(destination, selected),
                                 destinationLabel(destination, l), selected,
                                 [this, destination] { m_navigate(destinationPath(destination)); });
        item->setObjectName(QStringLiteral("nav-") + destinationName(destination));
        // Equal stretch shares the width evenly. In a bar 360 wide with four items, the margins
        // take 16 and the three gaps 24, which leaves 80 for each.
        row->addWidget(item, 1);
    }
    if (m_bar.hasMore()) {
        // An index one past the last place stands for "more": with four places at 0 to 3, a
        // selected value of 4 highlights this item and none of the others.
        const bool selected = m_bar.selected == static_cast<int>(m_bar.items.size());
        auto* more = new BarItem(appIcon(Icon::moreHorizontal), l.navMore(), selected,
                                 [this] { openMoreSheet(); });
        more->setObjectName(QStringLiteral("nav-more"));
        row->addWidget(more, 1);
    }
}

QDialog* BottomNavigation::openMoreSheet()
{
    // The sheet navigates after it has closed: the navigation replaces this bar.
    auto* sheet = new MoreSheet(m_providers, m_bar.sheet, m_current, m_navigate, this);
    sheet->present();
    return sheet;
}

MoreSheet::MoreSheet(Providers& providers, const std::vector<Destination>& places,
                     Destination current, Navigate navigate, QWidget* owner)
    : BottomSheet(owner)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("more-sheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(0);
    auto* title = new ThemedText(l.navMore(), TextRole::titleLarge);
    column->addWidget(title);
    column->addSpacing(8);
    // The list is only read during construction. Each row keeps its own copy of the path and of
    // the navigate function, so a tap needs nothing from the bar's data.
    for (Destination destination : places) {
        const QString path = destinationPath(destination);
        column->addWidget(
            new SheetRow(destination, destination == current, l, [this, path, navigate] {
                close();
                navigate(path);
            }));
    }
    // Read once while the sheet is built; a changed setting shows the next time "more" is opened.
    if (providers.read(supportAsMenuEntryProvider))
        column->addWidget(new SupportTile(providers, true));
    column->addSpacing(8);
}

} // namespace pos::app
