// Builds the support controls, places the floating button and opens the support link.
#include "pos_app/shell/support_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/shell/sidebar_state.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/support_settings.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/placed_visibility.h"
#include "pos_app/ui/themed_text.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Offers support through a floating button, a list tile and an icon button that share one path: a
// click starts openSupport, which opens the support link or, when that fails, shows a dialog with
// the number to copy. Each control listens to supportButtonProvider and decides its visibility
// again when that changes or when it gets a new parent. The floating button also moves itself
// within its parent, working from the parent's size, the bottom inset and the sidebar's state.
constexpr int compactWidth = 600;
constexpr int expandedRail = 264;
constexpr int collapsedRail = 88;

// While the provider has no data, default settings stand in; whether support is offered then
// depends on what supportUrl makes of them.
SupportSettings currentSettings(Providers& providers)
{
    const auto& value = providers.read(supportButtonProvider);
    return value.hasData() ? *value.dataOrNull() : SupportSettings();
}

bool supportOffered(Providers& providers)
{
    return supportUrl(currentSettings(providers)).has_value();
}

void showSupportUnavailable(QWidget* context, const QString& number)
{
    const AppLocalizations l = AppLocalizations::of(context);
    // The window is the parent, not the context, so the dialog stays up if the clicked control is
    // destroyed; WA_DeleteOnClose frees it once closed.
    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("support-unavailable"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(l.supportWhatsApp());
    auto* title = new ThemedText(l.supportWhatsApp(), TextRole::titleLarge);
    auto* body = new ThemedText(l.supportUnavailable(number), TextRole::bodyMedium);
    body->setObjectName(QStringLiteral("support-unavailable-text"));
    body->setMaxLines(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    auto* copy = new QPushButton(l.supportCopyNumber());
    copy->setObjectName(QStringLiteral("support-copy"));
    copy->setProperty("variant", QStringLiteral("text"));
    buttons->addButton(copy, QDialogButtonBox::ActionRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // The number is captured by value because the click comes after this function has returned,
    // when the reference may no longer be valid.
    QObject::connect(copy, &QPushButton::clicked, dialog, [dialog, number] {
        QGuiApplication::clipboard()->setText(number);
        dialog->close();
    });
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    column->addWidget(title);
    column->addWidget(body);
    column->addWidget(buttons);
    // Asks for 420 pixels but never more than the window has: a window 300 wide gives a minimum of
    // 300.
    dialog->setMinimumWidth(std::min(420, context->window()->width()));
    dialog->open();
}

} // namespace

// Reads the settings and the opener before suspending. After the co_await only the local settings
// and the guarded context are used, so the number in the dialog comes from the same settings as
// the link that failed.
QCoro::Task<> openSupport(QWidget* context, Providers& providers)
{
    // The context may be destroyed while the opener runs; the pointer is then null and no dialog
    // is shown.
    QPointer<QWidget> guard(context);
    const SupportSettings settings = currentSettings(providers);
    const auto url = supportUrl(settings);
    if (!url)
        co_return;
    const LinkOpenerFunction opener = providers.read(supportOpenerProvider);
    const bool opened = co_await opener(*url);
    if (!opened && guard)
        showSupportUnavailable(guard, supportNumberOf(settings));
}

// Measures from the leading edge and the bottom; place() turns the result into coordinates. With
// an inset of 0, a width of 599 gives {12, 84}, 12 above the bottom bar. With no stored choice,
// 1279 counts as collapsed and gives {88 + 12, 12} = {100, 12}, while 1280 gives {264 + 12, 12} =
// {276, 12}.
SupportPlacement supportButtonPlacement(int windowWidth, int bottomInset,
                                        std::optional<bool> sidebarCollapsedChoice)
{
    // The compact layout's bottom navigation bar takes the lowest 72 pixels.
    if (windowWidth < compactWidth)
        return {12, 84 + bottomInset};
    const bool collapsed = sidebarCollapsed(sidebarCollapsedChoice, windowWidth);
    return {(collapsed ? collapsedRail : expandedRail) + 12, 12 + bottomInset};
}

SupportButton::SupportButton(Providers& providers, QWidget* parent)
    : QAbstractButton(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("support-button"));
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(shadow);
    connect(this, &QAbstractButton::clicked, this,
            [this] { startTask(this, m_providers, openSupport(this, m_providers)); });
    m_settings = providers.listen(supportButtonProvider, [this] { refresh(); });
    m_sidebar = providers.listen(sidebarCollapsedProvider, [this] { place(); });
    // This class's changeEvent cannot run while the base class is being constructed, so the first
    // parent's filter is installed here.
    if (parent)
        parent->installEventFilter(this);
    refresh();
}

void SupportButton::setBottomInset(int inset)
{
    m_bottomInset = inset;
    place();
}

QSize SupportButton::sizeHint() const
{
    return {diameter, diameter};
}

void SupportButton::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    setAccessibleName(l.supportWhatsApp());
    setToolTip(l.supportWhatsApp());
    // SupportAction tests the menu-entry flag the opposite way, so for one value of the flag at
    // most one of the two is wanted.
    const bool shown = supportOffered(m_providers) && !m_providers.read(supportAsMenuEntryProvider);
    setShownWhenPlaced(this, shown);
    if (shown) {
        // Position and stacking are brought up to date on each showing; raise() puts the button
        // above its siblings.
        place();
        raise();
    }
}

void SupportButton::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    const SupportPlacement at = supportButtonPlacement(host->width(), m_bottomInset,
                                                       m_providers.read(sidebarCollapsedProvider));
    // The start distance is mirrored in right-to-left layouts: a start of 100 leaves 100 pixels
    // between the button's right side and the host's right edge.
    const int x =
        host->layoutDirection() == Qt::RightToLeft ? host->width() - at.start - diameter : at.start;
    move(x, host->height() - at.bottom - diameter);
}

// The position depends on the parent's size and direction, and a child gets no resize event of its
// own when its parent is resized, hence the filter. The event is only observed and then passed on.
bool SupportButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        place();
    return QAbstractButton::eventFilter(watched, event);
}

void SupportButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange) {
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        // Qt hides a widget when its parent changes, so its visibility has to be decided again,
        // and its place within the new parent with it.
        refresh();
    }
    QAbstractButton::changeEvent(event);
}

void SupportButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = QColor::fromRgba(chatGreen);
    if (isDown())
        fill = fill.darker(112);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF glyph(QPointF(12, 12), QSizeF(24, 24));
    paintTintedIcon(painter, appIcon(Icon::chat), glyph, Qt::white);
    if (hasFocus()) {
        painter.setPen(QPen(themeOf(this).color(&ColorScheme::primary), 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-pixel pen is centred on the outline, so an inset of 1 keeps the whole focus ring
        // inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

SupportTile::SupportTile(Providers& providers, bool padded, QWidget* parent)
    : Tappable({}, 8, parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("support-entry"));
    setAccessibleName(l.supportWhatsApp());
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    auto* label = new ThemedText(l.supportWhatsApp(), TextRole::bodyLarge);
    label->setMaxLines(2); // as the settings entries above it: a narrow sidebar wraps it
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padded ? 16 : 0, 0, padded ? 12 : 0, 0);
    row->setSpacing(16);
    row->addWidget(new ThemedIcon(appIcon(Icon::supportAgent), 24, muted), 0, Qt::AlignVCenter);
    row->addWidget(label, 1, Qt::AlignVCenter);
    row->addWidget(new DirectionalChevron(20, muted), 0, Qt::AlignVCenter);
    contentAdded(56);
    connect(this, &QAbstractButton::clicked, this,
            [this] { startTask(this, m_providers, openSupport(this, m_providers)); });
    m_settings = providers.listen(supportButtonProvider, [this] { follow(); });
    follow();
}

// The menu-entry flag plays no part here, so the tile can be shown alongside either of the other
// two controls.
void SupportTile::follow()
{
    setShownWhenPlaced(this, supportOffered(m_providers));
}

void SupportTile::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        follow();
    Tappable::changeEvent(event);
}

void SupportTile::paintSurface(QPainter&, const QRectF&)
{
    // The entry lies flat on the list it belongs to.
}

QColor SupportTile::stateLayerColor() const
{
    return themeOf(this).color(&ColorScheme::onSurface);
}

SupportAction::SupportAction(Providers& providers, QWidget* parent)
    : QToolButton(parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("support-action"));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the pointer enters or leaves, which the hover tint in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setToolTip(l.supportWhatsApp());
    setAccessibleName(l.supportWhatsApp());
    connect(this, &QToolButton::clicked, this,
            [this] { startTask(this, m_providers, openSupport(this, m_providers)); });
    m_settings = providers.listen(supportButtonProvider, [this] { follow(); });
    follow();
}

void SupportAction::follow()
{
    setShownWhenPlaced(this,
                       supportOffered(m_providers) && m_providers.read(supportAsMenuEntryProvider));
}

void SupportAction::paintEvent(QPaintEvent*)
{
    // Drawn here rather than by the style: the icon takes the theme's colour.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = themeOf(this);
    if (isDown() || underMouse()) {
        QColor layer = theme.color(&ColorScheme::onSurface);
        // Pressing wins over hovering: a button that is both down and under the pointer gets 0.10,
        // not the sum.
        layer.setAlphaF(isDown() ? 0.10f : 0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(layer);
        painter.drawEllipse(QRectF(rect()));
    }
    paintTintedIcon(painter, appIcon(Icon::supportAgent), QRectF(8, 8, 24, 24),
                    theme.color(&ColorScheme::onSurfaceVariant));
    if (hasFocus()) {
        painter.setPen(QPen(theme.color(&ColorScheme::primary), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void SupportAction::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        follow();
    QToolButton::changeEvent(event);
}

} // namespace pos::app
