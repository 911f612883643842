// The module search: its matching rule, its dialog and its shortcut.
#include "pos_app/shell/module_search.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/page_scroll_area.h"
#include "pos_app/ui/rounded_box.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// One hit: the module's icon, its title and its help cut to one line.
class SearchHitRow : public Tappable {
public:
    // The tap handler goes straight to Tappable; the row itself builds only its contents. The help
    // is optional, so a hit without one shows its title alone, and the text column takes the width
    // the icon leaves.
    SearchHitRow(const BusinessModule& module, std::function<void()> onTap)
        : Tappable(std::move(onTap), 12)
    {
        setObjectName(QStringLiteral("search-hit-") + module.id);
        setAccessibleName(module.title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(12);
        row->addWidget(new ThemedIcon(module.icon, 20, ColorRef::role(&ColorScheme::primary)), 0,
                       Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            new ThemedText(module.title, TextLook(TextRole::bodyMedium).withWeight(500)));
        if (module.help) {
            texts->addWidget(new ThemedText(*module.help, TextLook(TextRole::bodySmall),
                                            ColorRef::role(&ColorScheme::onSurfaceVariant)));
        }
        row->addLayout(texts, 1);
        contentAdded(40);
    }

protected:
    // Paints nothing, so a hit adds no fill of its own over the card.
    void paintSurface(QPainter&, const QRectF&) override {}
    QColor stateLayerColor() const override { return themeOf(this).color(&ColorScheme::onSurface); }
};

// Margins belong to a layout, so the content gets a box with a layout of its own. The box owns the
// content: deleting the box, as showHits does with each old row, deletes both.
QWidget* padded(QWidget* content, const QMargins& margins)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
    return box;
}

QWidget* groupHeading(const QString& label)
{
    return padded(
        new ThemedText(label.toUpper(),
                       TextLook(TextRole::labelSmall).withWeight(700).withLetterSpacing(0.8),
                       ColorRef::role(&ColorScheme::onSurfaceVariant)),
        QMargins(12, 10, 12, 4));
}

} // namespace

// The dialog is a plain child covering the window, not a window of its own. m_modules is filled
// here and not changed afterwards, which is what lets m_hits keep pointers into it.
ModuleSearchDialog::ModuleSearchDialog(std::vector<BusinessModule> modules, QWidget* window)
    : QWidget(window), m_modules(std::move(modules))
{
    setObjectName(QStringLiteral("module-search-dialog"));
    m_card = new RoundedBox(ColorRef::role(&ColorScheme::surfaceContainerHigh), 24, this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    const AppLocalizations l = AppLocalizations::of(window);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("module-search-field"));
    m_field->setPlaceholderText(l.navSearchHint());
    m_field->setAccessibleName(l.navSearchModules());
    m_field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    addFieldIcon(m_field, appIcon(Icon::search), QLineEdit::LeadingPosition);
    // The filter sees Escape before the line edit does, so the key closes the dialog while the
    // user is typing.
    m_field->installEventFilter(this);
    column->addWidget(m_field);

    auto* divider = new QFrame;
    divider->setProperty("variant", QStringLiteral("divider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    m_results = new QWidget;
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(0);
    auto* scroll = new PageScrollArea;
    scroll->setPage(m_results);
    column->addWidget(scroll, 1);

    connect(m_field, &QLineEdit::textChanged, this, [this] { showHits(); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Enter with no hits does nothing and leaves the dialog open.
        if (const BusinessModule* best = bestHit())
            choose(best->path());
    });
    // No layout holds the dialog in the window, so it has to watch the window's resizes itself to
    // keep covering it.
    window->installEventFilter(this);
    // Fills the list for the empty query. It has to come last, because showHits also calls
    // place(), which measures the card, the field and the results.
    showHits();
}

// The ids follow the order of m_modules, in which showHits collects the hits.
QStringList ModuleSearchDialog::hitIds() const
{
    QStringList ids;
    for (const BusinessModule* hit : m_hits)
        ids.append(hit->id);
    return ids;
}

// A hit may match by its help or group only, so a title match goes first even when it stands
// lower. If the query is in the first hit's help and in the third hit's title, Enter opens the
// third.
const BusinessModule* ModuleSearchDialog::bestHit() const
{
    const QString query = m_field->text();
    const auto named = std::find_if(m_hits.begin(), m_hits.end(), [&query](const auto* hit) {
        return titleMatches(*hit, query);
    });
    if (named != m_hits.end())
        return *named;
    return m_hits.empty() ? nullptr : m_hits.front();
}

void ModuleSearchDialog::showHits()
{
    // takeAt only hands the item over, so the widget and the item are both deleted here; the
    // closing stretch has no widget, and deleting null does nothing. The rows can go at once
    // because showHits runs from the constructor and from the field's textChanged, not from a
    // row's own tap.
    while (QLayoutItem* item = m_resultsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppLocalizations l = AppLocalizations::of(this);
    const QString query = m_field->text();
    // m_hits points into m_modules and stays valid after this call. `hits` holds copies for
    // groupModules and ends with the function, so m_hits must not point there.
    m_hits.clear();
    std::vector<BusinessModule> hits;
    for (const BusinessModule& module : m_modules) {
        if (moduleMatches(module, query, l)) {
            m_hits.push_back(&module);
            hits.push_back(module);
        }
    }
    if (hits.empty()) {
        auto* empty = new ThemedText(l.navSearchEmpty(query), TextLook(TextRole::bodyMedium),
                                     ColorRef::role(&ColorScheme::onSurfaceVariant));
        empty->setObjectName(QStringLiteral("module-search-empty"));
        empty->setMaxLines(0);
        m_resultsLayout->addWidget(padded(empty, QMargins(12, 16, 12, 16)));
    }
    for (const auto& [group, members] : groupModules(hits)) {
        m_resultsLayout->addWidget(groupHeading(groupLabel(group, l)));
        for (const BusinessModule& module : members) {
            // The handler keeps its own copy of the path, because `module` refers into the
            // grouping, which is gone when the loop ends.
            const QString path = module.path();
            m_resultsLayout->addWidget(new SearchHitRow(module, [this, path] { choose(path); }));
        }
    }
    // Takes up spare height, so that a few hits stay together at the top.
    m_resultsLayout->addStretch(1);
    // A row added to the shown dialog would only be shown once the event loop turns, and until
    // then the layout counts it as empty: the card would be sized for no results and squeeze
    // the field.
    for (QWidget* row : m_results->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        row->show();
    // Comes after the rows are shown, since the card's height is worked out from theirs.
    place();
}

// Covers the window and sizes the card to its content within the limits. In a window of 1024 x
// 768, 992 x 736 is available: the card is 560 wide at x = 232, and with a content height of 300
// its top is at 16 + 436 * 2 / 10 = 103.
void ModuleSearchDialog::place()
{
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    // In a window smaller than the two margins the size becomes 0 instead of negative.
    const int availableWidth = std::max(0, width() - 2 * windowMargin);
    const int availableHeight = std::max(0, height() - 2 * windowMargin);
    const int cardWidth = std::min(maxWidth, availableWidth);
    m_card->setFixedWidth(cardWidth);
    const QMargins frame = m_card->layout()->contentsMargins();
    const int resultsWidth = cardWidth - frame.left() - frame.right();
    // Wrapping text needs a height that depends on the width, so the results are measured at the
    // width they get in the card: 560 - 8 - 8 = 544.
    const int results = m_resultsLayout->hasHeightForWidth()
        ? m_resultsLayout->totalHeightForWidth(resultsWidth)
        : m_resultsLayout->totalSizeHint().height();
    // The parts of the card's column: the field, the divider's 1, the two gaps between three
    // items, the results and the frame. A field of 40 and results of 200 give 40 + 1 + 16 + 200 +
    // 16 = 273. A change to the column must be made here too.
    const int content = m_field->sizeHint().height() + 1 + 2 * m_card->layout()->spacing() +
        results + frame.top() + frame.bottom();
    // When the content is higher than the limit, the scroll area gets less than its page needs and
    // scrolls.
    const int cardHeight = std::min({maxHeight, availableHeight, content});
    m_card->setFixedHeight(cardHeight);
    // Above the centre: a vertical alignment of -0.6, where -1 is the top and 0 the centre.
    const int top = windowMargin + (availableHeight - cardHeight) * 2 / 10;
    m_card->move((width() - cardWidth) / 2, top);
}

// Runs from a tap on a row or from the field's returnPressed, both inside the dialog, so the
// deletion waits for the event loop. Hiding first means a search opened by a `chosen` handler no
// longer counts this dialog as open.
void ModuleSearchDialog::choose(const QString& path)
{
    hide();
    deleteLater();
    emit chosen(path);
}

// Hiding comes before the signal: Qt moves the focus off the hidden field first, and the handler
// in showModuleSearch then puts it back where it was.
void ModuleSearchDialog::dismiss()
{
    hide();
    deleteLater();
    emit dismissed();
}

bool ModuleSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The window already has its new size when the event arrives. The event is passed on, as the
    // window needs it too.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ModuleSearchDialog::keyPressEvent(QKeyEvent* event)
{
    // Reached when the focus is on the dialog or on a child that lets the key through; the field's
    // own Escape is taken in eventFilter.
    if (event->key() == Qt::Key_Escape)
        dismiss();
    else
        QWidget::keyPressEvent(event);
}

void ModuleSearchDialog::mousePressEvent(QMouseEvent* event)
{
    // Only the barrier around the card closes the dialog; a press on the card stays there.
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}

// The constructor placed the card before the dialog was shown; this measures it again with the
// styles polished for showing.
void ModuleSearchDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
}

void ModuleSearchDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor scrim = themeOf(this).color(&ColorScheme::scrim);
    scrim.setAlphaF(0.32f);
    painter.fillRect(rect(), scrim);
}

// The visibility check skips a dialog that is already closed and only waits for its deletion. When
// an open one is returned, `modules` and `navigate` are dropped and its first caller's stay in
// force.
ModuleSearchDialog* showModuleSearch(QWidget* context, std::vector<BusinessModule> modules,
                                     std::function<void(const QString& path)> navigate)
{
    // A second Ctrl+K while the search is open finds the open one.
    for (auto* open :
         context->window()->findChildren<ModuleSearchDialog*>(Qt::FindDirectChildrenOnly))
        if (open->isVisible())
            return open;
    auto* dialog = new ModuleSearchDialog(std::move(modules), context->window());
    // With `context` as the receiver the connection ends when it is destroyed, so `navigate` is
    // not called after that.
    QObject::connect(dialog, &ModuleSearchDialog::chosen, context,
                     [navigate = std::move(navigate)](const QString& path) { navigate(path); });
    // Closed without a choice, the search gives the focus back to where it was taken from (the
    // search button), not to the next control Qt finds.
    QObject::connect(dialog, &ModuleSearchDialog::dismissed, context,
                     [before = QPointer(context->window()->focusWidget())] {
                         // The focused widget was noted before the dialog took the focus. It may
                         // have been deleted while the search was open, and the QPointer is null
                         // then.
                         if (before)
                             before->setFocus(Qt::OtherFocusReason);
                     });
    dialog->show();
    dialog->raise();
    // Finds the field by the object name set in the constructor, so the two names must stay the
    // same.
    dialog->findChild<QLineEdit*>(QStringLiteral("module-search-field"))->setFocus();
    return dialog;
}

ModuleSearchShortcut::ModuleSearchShortcut(std::function<void()> onOpen, QWidget* child,
                                           QWidget* parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // The application sees the key before the focused field: a line edit would take Ctrl+K for
    // itself (delete to the end of the line).
    qApp->installEventFilter(this);
}

// The filter sees the events of the whole application, so whatever is not a key press on a widget
// is let through first.
bool ModuleSearchShortcut::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // isAncestorOf stops at window borders: a key pressed in a separate window opened from inside
    // the child is left alone.
    if (target != this && !isAncestorOf(target))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The comparison is exact, so Ctrl+Shift+K does not match; only the keypad flag is ignored.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_K ||
        (modifiers != Qt::ControlModifier && modifiers != Qt::MetaModifier))
        return false;
    m_onOpen();
    // Consumes the key, so the focused field does not act on it as well.
    return true;
}

} // namespace pos::app
