// The products list: the scan field, the search shown, the unmatched code and the pages read.
#include "pos_app/screens/back_office/products/products_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/problem_room.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/scan_field.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/products/product_cards.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/screens/back_office/products/product_row.h"
#include "pos_app/screens/common/account_widgets.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/progress_spinner.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {
namespace {

QPushButton* textButton(const QString& text, const QString& key)
{
    return themedButton(key, text, ButtonLook::text);
}

bool hasBlank(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.isSpace(); });
}

} // namespace

ProductsScreen::ProductsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("products"));

    auto* add = new QPushButton(l.addProductTitle());
    add->setObjectName(QStringLiteral("products-add"));
    add->setToolTip(l.addProductTitle());
    add->setAutoDefault(false);
    setButtonIcon(add, Icon::plus);
    connect(add, &QPushButton::clicked, this,
            [this] { open(new AddProductScreen(m_providers, std::nullopt)); });

    m_scan = new ScanField(
        providers, [this](const QString& code) { startTask(this, m_providers, find(code)); },
        l.productSearchLabel(), true);
    m_clear = textButton(QString(), QStringLiteral("products-clear"));
    setButtonIcon(m_clear, Icon::cross);
    connect(m_clear, &QPushButton::clicked, this, [this] { showAll(); });
    m_card = new ViewSlot;

    m_rows = new RowList(QStringLiteral("products-list"));
    m_spinner = new ProgressSpinner(24);
    m_footerError = new ErrorText;
    m_footerError->setObjectName(QStringLiteral("products-footer-error"));
    m_more = new LoadMoreFooter([this] { readOn(); });
    m_list = new QWidget;
    auto* listColumn = new QVBoxLayout(m_list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(m_rows);
    listColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    listColumn->addWidget(m_footerError);
    listColumn->addWidget(m_more);
    QWidget* scroll = scrolledBody(m_list, unpadded());

    m_empty = new ThemedText(QString(), TextRole::bodyLarge,
                             ColorRef::role(&ColorScheme::onSurfaceVariant));
    m_empty->setObjectName(QStringLiteral("products-empty"));
    m_empty->setAlignment(Qt::AlignHCenter);
    m_problem = new ProblemRoom([this] { startLoad(true); });
    auto* results = new QWidget;
    m_results = new QStackedLayout(results);
    m_results->addWidget(m_problem);
    m_results->addWidget(scroll);
    m_results->addWidget(emptyListRoom(m_empty));

    QVBoxLayout* body = framePage(this, l.productsTitle(), {add}).body;
    body->setContentsMargins(24, 8, 24, 0);
    body->setSpacing(8);
    body->addWidget(m_scan);
    body->addWidget(m_clear, 0, Qt::AlignLeading);
    body->addWidget(m_card);
    body->addWidget(results, 1);

    startLoad(true);
}

QCoro::Task<bool> ProductsScreen::load(bool reset)
{
    if (m_loading && !reset)
        co_return false;
    const QPointer<ProductsScreen> self(this);
    if (reset) {
        m_generation.next();
        m_pages.clear();
        showRows();
    }
    const LoadGeneration::Ticket generation = m_generation.newest();
    m_loading = true;
    m_error = nullptr;
    refresh();
    try {
        const auto api = co_await awaitData(m_providers, managerApiProvider);
        auto page =
            co_await catalogue_api::products(*api, m_search.toStdString(), m_pages.nextPage());
        if (!self || !m_generation.isNewest(generation))
            co_return false;
        const std::size_t shown = m_pages.items().size();
        m_pages.add(std::move(page));
        showRows(shown);
    } catch (...) {
        if (!self || !m_generation.isNewest(generation))
            co_return false;
        m_error = std::current_exception();
    }
    m_loading = false;
    refresh();
    co_return true;
}

void ProductsScreen::startLoad(bool reset)
{
    startTask(this, m_providers, [](ProductsScreen* screen, bool reset) -> QCoro::Task<> {
        co_await screen->load(reset);
    }(this, reset));
}

QCoro::Task<> ProductsScreen::find(QString text)
{
    const QPointer<ProductsScreen> self(this);
    const LoadGeneration::Ticket finding = m_finding.next();
    m_unmatched.reset();
    m_error = nullptr;
    refresh();
    try {
        const auto api = co_await awaitData(m_providers, managerApiProvider);
        const auto hit = co_await catalogue_api::lookup(*api, text.toStdString());
        if (!self || !m_finding.isNewest(finding))
            co_return;
        if (hit) {
            open(new ProductDetailScreen(m_providers, hit->productId));
            co_return;
        }
        m_search = text;
        const bool answered = co_await load(true);
        // The card is judged on this search's own answer, never on rows of another.
        if (!self || !m_finding.isNewest(finding) || !answered)
            co_return;
        if (!m_error && m_pages.items().empty() && !hasBlank(text))
            m_unmatched = text;
    } catch (...) {
        if (!self || !m_finding.isNewest(finding))
            co_return;
        m_error = std::current_exception();
    }
    refresh();
}

void ProductsScreen::showAll()
{
    m_finding.next();
    m_search.clear();
    m_unmatched.reset();
    startLoad(true);
}

void ProductsScreen::readOn()
{
    startLoad(false);
}

void ProductsScreen::open(QWidget* page)
{
    const QPointer<ProductsScreen> self(this);
    push(this, page, [self] {
        if (!self)
            return;
        // Queued: the page is still being taken down when this is told.
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->m_unmatched.reset();
                self->startLoad(true);
            },
            Qt::QueuedConnection);
    });
}

void ProductsScreen::showRows(std::size_t from)
{
    const AppLocalizations l = AppLocalizations::of(this);
    std::vector<RowEntry> rows;
    for (std::size_t i = from; i < m_pages.items().size(); ++i)
        rows.push_back(productRow(l, m_pages.items()[i], [this, id = m_pages.items()[i].id] {
            open(new ProductDetailScreen(m_providers, id));
        }));
    if (from == 0)
        m_rows->setRows(rows, QString());
    else
        m_rows->appendRows(rows);
}

void ProductsScreen::refresh()
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_clear->setVisible(!m_search.isEmpty());
    // A button reads "&" as the mark of its shortcut key; the search is shown as typed.
    m_clear->setText(l.productSearchClear(m_search).replace(u'&', QStringLiteral("&&")));
    refreshCard();
    refreshResults();
}

void ProductsScreen::refreshCard()
{
    if (m_cardShown == m_unmatched)
        return;
    m_cardShown = m_unmatched;
    m_card->showView(nullptr);
    if (!m_unmatched)
        return;
    m_card->showView(
        unknownBarcodeCard(AppLocalizations::of(this), *m_unmatched, [this, code = *m_unmatched] {
            open(new AddProductScreen(m_providers, code));
        }));
}

void ProductsScreen::refreshResults()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const bool empty = m_pages.items().empty();
    if (m_error && empty) {
        m_problem->showProblem(m_error);
        m_results->setCurrentWidget(m_problem);
        return;
    }
    if (!empty || m_loading) {
        m_spinner->setVisible(m_loading);
        m_footerError->setText(
            m_loading || !m_error ? std::nullopt : std::optional(managerErrorMessage(l, m_error)));
        m_more->setState(!m_loading && !m_error && m_pages.hasMore(), m_loading);
        m_results->setCurrentIndex(1);
        return;
    }
    m_empty->setText(m_search.isEmpty() ? l.productsEmpty() : l.productsNoMatch());
    m_results->setCurrentIndex(2);
}

} // namespace pos::app
