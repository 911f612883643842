// The filter bar of the back-office lists and reports.
#include "pos_app/screens/back_office/kit/filter_bar.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/date_field.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/themed_button.h"

#include <QComboBox>
#include <QPushButton>

namespace pos::app {
namespace {

// Lays captioned filter controls in a wrapping row that ends with the Show button, and reads their
// values on request. Dates and choices are kept in maps by key and the location in a field of its
// own, which the reading methods look up. Editing a control calls nothing here; only a click on
// Show runs the callback, which then asks the bar for the values.
constexpr int filterWidth = 180;

} // namespace

FilterBar::FilterBar(std::function<void()> onShow, QWidget* parent)
    : QWidget(parent), m_flow(new FlowLayout(12, 8, false, this))
{
    setObjectName(QStringLiteral("filter-bar"));
    m_flow->setContentsMargins(0, 0, 0, 0);
    auto* show = themedButton(QStringLiteral("filter-show"), AppLocalizations::of(this).accShow(),
                              ButtonLook::filled);
    connect(show, &QPushButton::clicked, this, [onShow = std::move(onShow)] {
        if (onShow)
            onShow();
    });
    m_show = show;
    m_flow->addWidget(show);
}

// Each filter gets the same least width, and the other add methods end here too, so dates,
// locations and choices share one look and order.
void FilterBar::addFilter(const QString& label, QWidget* control)
{
    control->setMinimumWidth(filterWidth);
    QWidget* box = captioned(label, control);
    // The filters come before Show, in the order they were added.
    m_flow->removeWidget(m_show);
    // Show was taken out just before and is put back after the new box, so it stays last however
    // many filters are added.
    m_flow->addWidget(box);
    m_flow->addWidget(m_show);
}

void FilterBar::addDate(const QString& key, const QString& label, const QString& initial)
{
    auto* field = new DateField(label, initial);
    field->setObjectName(QStringLiteral("filter-") + key);
    // The map keeps one field per key, so each date filter needs a key of its own for date() to
    // reach it.
    m_dates[key] = field;
    addFilter(label, field);
}

void FilterBar::addLocations(const std::vector<Choice>& locations,
                             const std::optional<QString>& initial, const QString& allLabel,
                             std::optional<int> cutShortAt)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_location = new QComboBox;
    m_location->setObjectName(QStringLiteral("filter-location"));
    m_location->setAccessibleName(l.opsLocation());
    // This entry stands at index 0 and carries no id; location() relies on that place to tell all
    // locations from a single one.
    m_location->addItem(allLabel.isEmpty() ? l.opsAll() : allLabel);
    for (const Choice& location : locations)
        m_location->addItem(location.label, location.key);
    // findData gives -1 for an id that is not in the list, and max turns that into 0, the entry
    // for all locations.
    if (initial)
        m_location->setCurrentIndex(std::max(0, m_location->findData(*initial)));
    addFilter(l.opsLocation(),
              withCutShortNote(m_location, cutShortAt.has_value(), cutShortAt.value_or(0)));
}

void FilterBar::addChoice(const QString& key, const QString& label, const FilterChoices& choices)
{
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("filter-") + key);
    box->setAccessibleName(label);
    for (const Choice& choice : choices.entries)
        box->addItem(choice.label, choice.key);
    // A combo box selects its first entry as soon as it is filled, so the selection is cleared
    // afterwards; otherwise choice() would report an entry nobody picked.
    box->setCurrentIndex(-1);
    m_choices[key] = box;
    addFilter(
        label,
        withCutShortNote(box, choices.cutShortAt.has_value(), choices.cutShortAt.value_or(0)));
}

// A key that was never added gives an empty string, the same as a field left empty.
QString FilterBar::date(const QString& key) const
{
    const auto found = m_dates.find(key);
    return found == m_dates.end() ? QString() : found->second->value();
}

std::optional<QString> FilterBar::location() const
{
    // Index 0 is the entry for all locations and -1 means no selection; both give none, as does a
    // bar without a location filter.
    if (!m_location || m_location->currentIndex() <= 0)
        return std::nullopt;
    return m_location->currentData().toString();
}

std::optional<QString> FilterBar::choice(const QString& key) const
{
    const auto found = m_choices.find(key);
    // An unknown key and a box with nothing picked both give none. Unlike in the location filter,
    // index 0 is a real entry here.
    if (found == m_choices.end() || found->second->currentIndex() < 0)
        return std::nullopt;
    return found->second->currentData().toString();
}

} // namespace pos::app
