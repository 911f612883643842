// The row list: rows, sections and the empty text.
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/theme_drawn.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_section_header.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

// A row's parts are drawn by the theme alone (see `drawnByThemeAlone`), so each names its
// colour: the text colour the style sheet gives other widgets is not theirs.
ColorRef textColor(bool disabled, ColorRef normal = ColorRef::role(&ColorScheme::onSurface))
{
    return disabled ? ColorRef::role(&ColorScheme::onSurface, 0.38) : normal;
}

QPushButton* rowActionButton(const RowAction& action)
{
    const bool iconOnly = action.text.isEmpty();
    QPushButton* button =
        themedButton(action.key, action.text, iconOnly ? ButtonLook::text : ButtonLook::outlined);
    button->setToolTip(action.tooltip);
    button->setAccessibleName(action.tooltip);
    if (iconOnly) {
        makeSquare(button, 40);
        setButtonIcon(button, action.icon, 20);
    }
    QObject::connect(button, &QPushButton::clicked, button, [onPress = action.onPress] {
        if (onPress)
            onPress();
    });
    return button;
}

template <typename Part>
Part* themeDrawn(Part* part)
{
    drawnByThemeAlone(*part);
    return part;
}

// The title and subtitle over each other, the figure, the actions and the chevron after them.
// The row, its texts and icons take their look from the theme alone, so a long list spends no
// style sheet polish on them; its buttons and controls are styled as everywhere.
class EntryRow : public ListRow {
public:
    EntryRow(const RowEntry& entry, QWidget* parent) : ListRow(entry.key, false, entry.onTap)
    {
        // In its place before anything measures it, which polishes it.
        setParent(parent);
        drawnByThemeAlone(*this);
        setProperty("disabled-look", entry.disabled);
        if (!entry.onTap) {
            setCursor(Qt::ArrowCursor);
            setFocusPolicy(Qt::NoFocus);
        }
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 8, 10);
        row->setSpacing(12);
        if (!entry.leading.isNull())
            row->addWidget(themeDrawn(new ThemedIcon(entry.leading, 24,
                                                     ColorRef::role(&ColorScheme::primary))),
                           0, Qt::AlignVCenter);
        if (entry.warning) {
            auto* sign = themeDrawn(
                new ThemedIcon(appIcon(Icon::warning), 24, ColorRef::role(&ColorScheme::error)));
            sign->setObjectName(entry.key + QStringLiteral("-warning"));
            row->addWidget(sign, 0, Qt::AlignVCenter);
        }
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addStretch(1);
        auto* title =
            themeDrawn(new ThemedText(entry.title, TextRole::bodyLarge, textColor(entry.disabled)));
        title->setObjectName(entry.key + QStringLiteral("-title"));
        title->setOwnDirection(true);
        // A long name runs onto a second line on a narrow window rather than being cut.
        title->setMaxLines(0);
        texts->addWidget(title);
        if (const QString facts = RowList::shownFacts(entry.subtitle); !facts.isEmpty()) {
            auto* subtitle = themeDrawn(new ThemedText(
                facts, TextRole::bodySmall,
                textColor(entry.disabled, ColorRef::role(&ColorScheme::onSurfaceVariant))));
            subtitle->setObjectName(entry.key + QStringLiteral("-subtitle"));
            subtitle->setOwnDirection(true);
            // Facts run onto further lines on a narrow window rather than being cut.
            subtitle->setMaxLines(0);
            texts->addWidget(subtitle);
        }
        // A title alone stands level with the chevron and the figure, not above them.
        texts->addStretch(1);
        row->addLayout(texts, 1);
        if (!entry.trailing.isEmpty()) {
            ThemedText* figure = themeDrawn(
                entry.trailingIsSentence ? new ThemedText(entry.trailing, TextRole::titleSmall)
                                         : numberText(entry.trailing, TextRole::titleSmall));
            figure->setObjectName(entry.key + QStringLiteral("-trailing"));
            figure->setColor(entry.trailing.startsWith(u'-') ? ColorRef::role(&ColorScheme::error)
                                                             : textColor(entry.disabled));
            row->addWidget(figure, 0, Qt::AlignVCenter);
        }
        QWidget* control = entry.control ? entry.control() : nullptr;
        if (control)
            row->addWidget(control, 0, Qt::AlignVCenter);
        std::vector<QPushButton*> buttons;
        for (const RowAction& action : entry.actions) {
            buttons.push_back(rowActionButton(action));
            row->addWidget(buttons.back(), 0, Qt::AlignVCenter);
        }
        if (entry.onTap && entry.chevron)
            row->addWidget(themeDrawn(new DirectionalChevron(
                               20, ColorRef::role(&ColorScheme::onSurfaceVariant))),
                           0, Qt::AlignVCenter);
        contentAdded(56);
        // The row passes taps on its content to itself; its own buttons keep theirs.
        for (QPushButton* button : buttons)
            button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (control) {
            control->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            for (QWidget* inner : control->findChildren<QWidget*>())
                inner->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        }
    }
};

// A part that shows nothing: empty, or only the marks that set an empty text's direction.
bool showsNothing(const QString& part)
{
    return std::ranges::all_of(part, [](QChar c) { return c.category() == QChar::Other_Format; });
}

// A row with a control of its own, which its screen finds by name (the field a scan lands on):
// a list of such rows makes every one.
bool hasControl(const RowEntry& entry)
{
    return static_cast<bool>(entry.control);
}

} // namespace

RowList::RowList(const QString& key, QWidget* parent) : QWidget(parent), m_rows(new SlicedColumn)
{
    setObjectName(key);
    // It holds its rows and its empty text and draws nothing itself.
    drawnByThemeAlone(*this);
    // Never below its rows' own height: a scroll area gives its page no more than the page's
    // least height, where every row would be cut to its minimum.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_rows);
}

QString RowList::joinedSubtitle(const std::vector<QString>& parts)
{
    QStringList shown;
    for (const QString& part : parts)
        if (!showsNothing(part))
            shown << part;
    return shown.join(QStringLiteral(" · "));
}

QString RowList::shownFacts(const std::vector<QString>& parts)
{
    if (std::ranges::count_if(parts, [](const QString& part) { return !showsNothing(part); }) < 2)
        return joinedSubtitle(parts);
    std::vector<QString> isolated;
    for (const QString& part : parts)
        isolated.push_back(nameIsolated(part));
    return joinedSubtitle(isolated);
}

void RowList::setRows(const std::vector<RowEntry>& rows, const QString& emptyText)
{
    m_rows->makeEvery(std::ranges::any_of(rows, hasControl));
    std::vector<SlicedColumn::Maker> made;
    made.reserve(rows.size());
    for (const RowEntry& entry : rows)
        made.push_back(rowMaker(entry));
    fill(std::move(made), emptyText);
}

void RowList::appendRows(const std::vector<RowEntry>& rows)
{
    if (rows.empty())
        return;
    dropEmptyText();
    if (std::ranges::any_of(rows, hasControl))
        m_rows->makeEvery(true);
    std::vector<SlicedColumn::Maker> made;
    made.reserve(rows.size());
    for (const RowEntry& entry : rows)
        made.push_back(rowMaker(entry));
    m_rows->append(std::move(made));
}

void RowList::setSections(const std::vector<RowSection>& sections, const QString& emptyText)
{
    m_rows->makeEvery(std::ranges::any_of(sections, [](const RowSection& section) {
        return std::ranges::any_of(section.rows, hasControl);
    }));
    std::vector<SlicedColumn::Maker> made;
    for (const RowSection& section : sections) {
        if (section.rows.empty() && !section.keptWhenEmpty)
            continue;
        made.push_back(
            [key = section.key, title = section.title, rows = section.rows.size()](QWidget* block) {
                auto* count = new ThemedText(QString::number(rows), TextRole::labelMedium,
                                             ColorRef::role(&ColorScheme::onSurfaceVariant));
                count->setObjectName(key + QStringLiteral("-count"));
                auto* header = new VaSectionHeader(title, count, {}, block);
                header->setObjectName(key + QStringLiteral("-header"));
                return header;
            });
        for (const RowEntry& entry : section.rows)
            made.push_back(rowMaker(entry));
    }
    fill(std::move(made), emptyText);
}

std::vector<QWidget*> RowList::items() const
{
    return m_rows->widgets();
}

bool RowList::filling() const
{
    return m_rows->filling();
}

std::size_t RowList::rowCount() const
{
    return m_rows->count();
}

QWidget* RowList::row(const RowEntry& entry, QWidget* parent)
{
    return new EntryRow(entry, parent);
}

SlicedColumn::Maker RowList::rowMaker(const RowEntry& entry)
{
    return [entry](QWidget* block) { return row(entry, block); };
}

void RowList::dropEmptyText()
{
    while (m_column->count() > 1) {
        QLayoutItem* item = m_column->takeAt(1);
        delete item->widget();
        delete item;
    }
}

void RowList::fill(std::vector<SlicedColumn::Maker> made, const QString& emptyText)
{
    dropEmptyText();
    if (made.empty())
        showEmpty(emptyText);
    // A list filled again (a search) makes the rows it showed at once, so it keeps
    // its height and its scroll place; the rest of a long list follows between turns of the
    // event loop.
    m_rows->setWidgets(std::move(made), m_rows->madeCount());
}

void RowList::showEmpty(const QString& emptyText)
{
    auto* empty = new ThemedText(emptyText, TextRole::bodyMedium,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    empty->setObjectName(objectName() + QStringLiteral("-empty"));
    empty->setAlignment(Qt::AlignHCenter);
    m_column->addSpacing(24);
    m_column->addWidget(empty);
}

} // namespace pos::app
