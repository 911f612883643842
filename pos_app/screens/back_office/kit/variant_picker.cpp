// The variant picker: a search field, the variants found and "Show more".
#include "pos_app/screens/back_office/kit/variant_picker.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_read.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_core/money.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdint>

namespace pos::app {
namespace {

// A dialog that stays open over any number of searches and ends with the first variant tapped.
// Enter runs a search for page 1, its answer replaces the whole list through showFound, and a tap
// on a row calls finish with the variant that pickVariant then returns.
class VariantPicker : public ResultDialog<PickedVariant> {
public:
    static constexpr int contentWidth = 440;
    static constexpr int contentHeight = 380;

    VariantPicker(QWidget* owner, Providers& providers)
        : ResultDialog(owner, AppLocalizations::of(owner).opsAddItem(), contentWidth),
          m_providers(providers), m_searches(new NewestRead(this))
    {
        const AppLocalizations l = AppLocalizations::of(owner);
        auto* box = new QWidget;
        // The height is fixed so that the dialog keeps its size whether a search finds nothing or
        // many rows; the results scroll inside it.
        box->setFixedHeight(contentHeight);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        m_search = new QLineEdit;
        m_search->setObjectName(QStringLiteral("pick-search"));
        m_search->setPlaceholderText(l.catSearchProducts());
        m_search->setAccessibleName(l.catSearchProducts());
        column->addWidget(m_search);
        onEnter(m_search, [this] { startSearch(); });

        auto* found = new QWidget;
        auto* foundColumn = new QVBoxLayout(found);
        foundColumn->setContentsMargins(0, 0, 0, 0);
        m_found = foundColumn;
        // Puts an empty list in place before the first search. The no-match text is passed only
        // once a search has been answered.
        showFound({}, {}, QString());
        foundColumn->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(found);
        column->addWidget(scroll, 1);
        content()->addWidget(box);
    }

private:
    // A search answered after a newer one started is dropped; "Show more" reads on from the
    // pages of the search they belong to.
    void startSearch()
    {
        // The text is taken now and handed over by value, so typing on while the server answers
        // does not change this search. A blank field is not held back: it searches with an empty
        // text.
        startTask(this, m_providers, search(m_search->text().trimmed().toStdString()));
    }

    QCoro::Task<> search(std::string text)
    {
        // The request keeps its own copy of `text`, because the original is still needed after the
        // wait, when it goes to showFound for the later pages.
        std::optional<ReadOutcome<ResultPage<ProductInfo>>> found =
            co_await m_searches->run<ResultPage<ProductInfo>>(
                m_providers,
                [text](const ManagerApi& api) { return catalogue_api::products(api, text, 1); });
        if (!found)
            co_return;
        // After a failure the list of the search before stays on screen and can still be tapped;
        // `value` is read only when there is no failure.
        if (found->failure)
            // The window's message bar, under the dialog, as for every failed back-office call.
            showAccountingError(parentWidget() ? parentWidget() : this, found->failure);
        else
            showFound(std::move(*found->value), std::move(text),
                      AppLocalizations::of(this).productsNoMatch());
    }

    // The first page of a search in a list of its own, which reads on with the same search.
    void showFound(ResultPage<ProductInfo> first, std::string search, const QString& emptyText)
    {
        // The old list goes as a whole, so rows of two searches never mix. On the first call the
        // pointer is null and the delete does nothing.
        delete m_list;
        auto* rows = new RowList(QStringLiteral("pick-results"));
        rows->setRows(rowsOf(first.items), emptyText);
        // Page 1 is already in `first`, so this only fetches later pages. It holds the search that
        // was answered, not the field's present text; otherwise "Show more" could add page 2 of
        // something typed but not yet searched.
        m_list = pagedList<ProductInfo>(
            m_providers, rows, first.hasMore,
            [search = std::move(search)](const ManagerApi& api, int page) {
                return catalogue_api::products(api, search, page);
            },
            [this, rows](const std::vector<ProductInfo>& products) {
                rows->appendRows(rowsOf(products));
            });
        // Index 0 keeps the list above the stretch that the constructor adds below it.
        m_found->insertWidget(0, m_list);
        // At once, not at the next turn of the event loop, as a widget added to a shown one is.
        m_list->show();
    }

    std::vector<RowEntry> rowsOf(const std::vector<ProductInfo>& products)
    {
        std::vector<RowEntry> rows;
        // One row for each variant, not for each product: a product with three variants gives
        // three rows, one without variants gives none.
        for (const auto& product : products)
            for (const auto& variant : product.variants) {
                PickedVariant picked{
                    variant.id,
                    variantName(QString::fromStdString(product.name),
                                QString::fromStdString(variant.name.value_or(std::string()))),
                    variant.price};
                // The tap holds its own copy of `picked`, since the local one is gone by the time
                // a row is tapped.
                rows.push_back(RowEntry{
                    .key = QStringLiteral("pick-") + QString::fromStdString(variant.id),
                    .title = picked.label,
                    .subtitle = {QString::fromStdString(variant.sku.value_or(std::string()))},
                    .trailing = formattedAmount(variant.price),
                    .onTap = [this, picked] { finish(picked); },
                    .chevron = false,
                });
            }
        return rows;
    }

    Providers& m_providers;
    QLineEdit* m_search;
    QVBoxLayout* m_found;
    QPointer<PagedList> m_list;
    NewestRead* m_searches;
};

} // namespace

QCoro::Task<std::optional<PickedVariant>> pickVariant(QWidget* owner, Providers& providers)
{
    co_return co_await (new VariantPicker(owner, providers))->run();
}

} // namespace pos::app
