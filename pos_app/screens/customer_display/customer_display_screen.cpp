// The customer display window's screen and the answers on its channel.
#include "pos_app/screens/customer_display/customer_display_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/platform/customer_display_window.h"
#include "pos_app/platform/secondary_windows.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include <string>

namespace pos::app {

namespace {

// Draws the customer's side of a sale in a secondary window and answers the channel calls that
// feed it. runCustomerDisplayIfAsked checks the window's argument and starts a CustomerDisplayApp
// there, which sets the language and direction, makes the view and then installs the channel
// handler. A "show" call is kept raw in the app, parsed by the core library and passed to the
// view, whose setState redraws texts and rows from scratch. A language change takes the same
// rebuild path, using the state the view has kept.
QString shown(const std::string& text)
{
    return QString::fromStdString(text);
}

// A plain-text label in a style of the type scale; the window's style sheet would override a font
// set on the widget, so the style goes into the label's own sheet.
QLabel* label(const AppTheme& theme, TextRole role, QWidget* parent,
              std::uint32_t ColorScheme::*color = &ColorScheme::onSurface, int weight = 0)
{
    const TextStyle& style = theme.text[role];
    auto* result = new QLabel(parent);
    result->setTextFormat(Qt::PlainText);
    // The factor turns a size in 96ths of an inch into points: 32 gives 32 * 72 / 96 = 24pt. A
    // weight of 0 means the weight of the style itself.
    result->setStyleSheet(QStringLiteral("font-size: %1pt; font-weight: %2; color: %3;")
                              .arg(style.size * 72.0 / 96.0)
                              .arg(weight ? weight : style.weight)
                              .arg(theme.color(color).name()));
    return result;
}

} // namespace

bool isCustomerDisplayWindow(const QString& argument)
{
    return isCustomerDisplayArguments(argument);
}

bool runCustomerDisplayIfAsked(SecondaryWindow& window)
{
    if (!isCustomerDisplayWindow(window.argument()))
        return false;
    // The pointer is not kept because the app makes itself a child of the window's widget, which
    // deletes it along with its other children.
    new CustomerDisplayApp(window, brandingProvider(),
                           customerDisplayLanguage(QLocale::system().uiLanguages()));
    return true;
}

CustomerDisplayView::CustomerDisplayView(const Branding& branding, QWidget* parent)
    : QWidget(parent)
{
    const AppTheme theme = AppTheme::light(branding);
    // The theme is attached to the view as well as used here, since makeLine reads it back through
    // themeOf for rows made later.
    applyTheme(theme, *this);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 32);
    column->setSpacing(16);

    auto* brand = label(theme, TextRole::headlineMedium, this, &ColorScheme::primary, 700);
    brand->setText(branding.name);
    column->addWidget(brand);

    m_pages = new QStackedLayout;
    column->addLayout(m_pages, 1);

    m_welcome = label(theme, TextRole::displayMedium, this);
    m_welcome->setAlignment(Qt::AlignCenter);
    m_welcome->setWordWrap(true);
    // The order of the pages matters: the welcome is page 0 and the cart page 1, and rebuild
    // selects the cart by that number.
    m_pages->addWidget(m_welcome);

    auto* cartPage = new QWidget(this);
    auto* cartColumn = new QVBoxLayout(cartPage);
    cartColumn->setContentsMargins(0, 0, 0, 0);
    cartColumn->setSpacing(12);
    m_scroll = new QScrollArea(cartPage);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A hidden scroll bar still has a range and a value, and the connection below moves the list
    // through them.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }"));
    // The newest line is the lowest: keep the list scrolled to its end whatever its length.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { m_scroll->verticalScrollBar()->setValue(maximum); });
    auto* linesHolder = new QWidget;
    m_lines = new QVBoxLayout(linesHolder);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(12);
    m_scroll->setWidget(linesHolder);
    cartColumn->addWidget(m_scroll, 1);

    auto* rule = new QFrame(cartPage);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(
        QStringLiteral("color: %1;").arg(theme.color(&ColorScheme::outlineVariant).name()));
    cartColumn->addWidget(rule);

    auto* totalRow = new QHBoxLayout;
    m_totalLabel = label(theme, TextRole::headlineMedium, cartPage);
    m_total = label(theme, TextRole::displayMedium, cartPage, &ColorScheme::onSurface, 800);
    m_total->setObjectName(QStringLiteral("display-total"));
    totalRow->addWidget(m_totalLabel);
    totalRow->addStretch();
    totalRow->addWidget(m_total);
    cartColumn->addLayout(totalRow);
    m_pages->addWidget(cartPage);

    // The labels were made without text; this first call fills them and, with no state yet,
    // selects the welcome.
    rebuild();
}

void CustomerDisplayView::setState(const std::optional<core::ShownDisplayState>& state)
{
    m_state = state;
    rebuild();
}

void CustomerDisplayView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Setting a locale on the window reaches its children as LocaleChange, so both events have to
    // redraw the texts.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        rebuild();
}

void CustomerDisplayView::rebuild()
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_welcome->setText(l.customerDisplayWelcome());
    m_totalLabel->setText(l.total());
    // Without a state only the page changes. The rows of the last cart stay on the hidden page
    // until the next state clears them.
    if (!m_state) {
        m_pages->setCurrentWidget(m_welcome);
        return;
    }
    // takeAt hands over the layout item but not its widget, so both are deleted. The stretch has
    // no widget, and deleting the null pointer does nothing.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The stretch comes first and takes the spare height, which pushes a short list down to the
    // total. Once the rows fill the area it shrinks to nothing and the list scrolls instead.
    m_lines->addStretch(1);
    for (const core::ShownDisplayLine& line : m_state->lines)
        m_lines->addWidget(makeLine(line));
    // The total arrives as finished text; nothing is added up here, so it need not match the rows
    // by any rule of this view.
    m_total->setText(shown(m_state->total));
    m_pages->setCurrentIndex(1);
}

QWidget* CustomerDisplayView::makeLine(const core::ShownDisplayLine& line)
{
    const AppTheme& theme = themeOf(this);
    const AppLocalizations l = AppLocalizations::of(this);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = label(theme, TextRole::headlineSmall, row);
    name->setText(shown(line.name));
    name->setWordWrap(true);
    auto* quantity = label(theme, TextRole::titleMedium, row);
    quantity->setText(l.customerDisplayQuantity(shown(line.quantity)));
    quantity->setStyleSheet(
        QStringLiteral("color: %1;").arg(theme.color(&ColorScheme::onSurfaceVariant).name()));
    // Wrapped text aligns by its own first letter, so a Latin name would hug the left edge of a
    // right-to-left display; the layout puts each label at the start edge instead.
    text->addWidget(name, 0, Qt::AlignLeading);
    text->addWidget(quantity, 0, Qt::AlignLeading);
    // The name column takes the spare width, so a long name wraps while the line's total keeps the
    // room it needs.
    layout->addLayout(text, 1);
    auto* total = label(theme, TextRole::headlineSmall, row, &ColorScheme::onSurface, 600);
    total->setText(shown(line.total));
    total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    layout->addWidget(total);
    return row;
}

CustomerDisplayApp::CustomerDisplayApp(SecondaryWindow& window, const Branding& branding,
                                       const QString& language)
    : QWidget(&window.widget())
{
    QWidget& top = window.widget();
    // Set before the view is made, so it draws in the display's language from the start.
    top.setLocale(QLocale(language));
    top.setLayoutDirection(app::isRightToLeft(language) ? Qt::RightToLeft : Qt::LeftToRight);
    m_view = new CustomerDisplayView(branding, this);
    // The customer never types here; the cashier's window keeps the focus.
    top.setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt hides a visible window when its flags change, so this belongs before the window is shown.
    top.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    auto* fill = new QVBoxLayout(&top);
    fill->setContentsMargins(0, 0, 0, 0);
    // Two layouts are nested: this one stretches the app over the window, the next stretches the
    // view over the app.
    fill->addWidget(this);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(m_view);
    // The handler goes in last, when m_view exists, because a "show" call uses it at once. The
    // body never waits, so its reference arguments are used up before the call returns.
    window.setHandler(
        [this](const QString& method, const ChannelValue& argument) -> QCoro::Task<ChannelValue> {
            co_return answer(method, argument);
        });
}

ChannelValue CustomerDisplayApp::answer(const QString& method, const ChannelValue& argument)
{
    // Answers without touching the state, so a caller can learn that the handler is in place and
    // leave the picture as it is.
    if (method == QLatin1String("ping"))
        return true;
    if (method != QLatin1String("show"))
        throw MethodChannelException::notImplemented(method);
    // Null clears the state and an object replaces it. Anything else, such as a list or a text,
    // throws before m_state changes, so the display goes on showing what it had.
    if (argument.is_null())
        m_state.reset();
    else if (argument.is_object())
        m_state = argument;
    else
        throw MethodChannelException(MethodFailure::error, QStringLiteral("bad_state"),
                                     QStringLiteral("show expects a map or null"));
    // The view gets a parsed copy while m_state keeps the raw value for state(). An empty state
    // becomes nullopt, which the view draws as the welcome.
    m_view->setState(m_state ? std::optional(core::readCustomerDisplayState(*m_state))
                             : std::nullopt);
    return true;
}

} // namespace pos::app
