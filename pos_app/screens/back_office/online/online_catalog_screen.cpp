// The online catalogue: publishing products and sending their photos.
#include "pos_app/screens/back_office/online/online_catalog_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/product_photo.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/choice_tile.h"
#include "pos_app/ui/field_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Lists the online catalogue with a search, a publish switch and a photo button per product. A
// ManagerLoader fetches the first page for the text in m_searched and builds catalogView() from
// it, which adds further pages to the same column. Taps on a line come back through
// CatalogLineActions and start publish() or photo(), and both write through the one m_write. The
// search text is shared with the loader, so it has to be set before the loader is restarted.
QString lineFacts(const AppLocalizations& l, const OnlineProduct& product)
{
    // Only what is out of the ordinary is named: a product that has its photo and is active gives
    // empty texts for those two facts.
    return RowList::joinedSubtitle({formattedAmount(product.price),
                                    product.hasImage ? QString() : l.osNoPhoto(),
                                    product.isActive ? QString() : l.accDeactivate()});
}

// The photo button at the line's start, then the product's switch: it shows the value the
// server sent, and a tap only asks to change it.
QWidget* catalogLine(const AppLocalizations& l, const OnlineProduct& product,
                     const CatalogLineActions& actions)
{
    const QString name = QString::fromStdString(product.name);
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QPushButton* photo = themedButton(QStringLiteral("photo-") + name, QString(), ButtonLook::text);
    photo->setToolTip(l.catPhoto());
    photo->setAccessibleName(l.catPhoto());
    makeSquare(photo, 40);
    setButtonIcon(photo, appIcon(Icon::boxPlus), 20);
    // The product and the callback are captured by value, because the references given to
    // catalogLine() are gone by the time of a tap.
    QObject::connect(photo, &QPushButton::clicked, photo,
                     [product, act = actions.photo] { act(product); });
    auto* published = new ChoiceTile(ChoiceTile::Mark::toggle, {});
    published->setObjectName(QStringLiteral("online-") + name);
    published->setTexts(name, lineFacts(l, product));
    // setChecked() does not emit clicked, so showing the server's value here starts no write.
    published->setChecked(product.published);
    QObject::connect(published, &QAbstractButton::clicked, published,
                     [product, act = actions.publish] { act(product); });
    row->addWidget(photo, 0, Qt::AlignVCenter);
    row->addWidget(published, 1);
    return line;
}

} // namespace

OnlineCatalogScreen::OnlineCatalogScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_search(new QLineEdit)
{
    setObjectName(QStringLiteral("online-catalog"));
    const AppLocalizations l = AppLocalizations::of(this);
    m_search->setObjectName(QStringLiteral("online-search"));
    m_search->setPlaceholderText(l.catSearchProducts());
    m_search->setAccessibleName(l.catSearchProducts());
    addFieldIcon(m_search, appIcon(Icon::search), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(); });
    auto* help = new ThemedText(l.osCatalogHelp(), TextRole::bodySmall,
                                ColorRef::role(&ColorScheme::onSurfaceVariant));
    help->setMaxLines(0);
    using Products = ResultPage<OnlineProduct>;
    // The fetch captures the shared pointer and not the text, so a restart picks up the latest
    // search. The view is built with a copy of that text, which its later pages go on using.
    auto* loader = new ManagerLoader<Products>(
        providers,
        [search = m_searched](const ManagerApi& api) -> QCoro::Task<std::optional<Products>> {
            co_return co_await online_api::catalog(api, search->toStdString());
        },
        [this](const Products& first, std::function<void()>) {
            return catalogView(m_providers, AppLocalizations::of(this), first, *m_searched,
                               {.publish =
                                    [this](const OnlineProduct& product) {
                                        startTask(this, m_providers, publish(product));
                                    },
                                .photo =
                                    [this](const OnlineProduct& product) {
                                        startTask(this, m_providers, photo(product));
                                    }});
        });
    m_loader = loader;
    fillWithPage(this,
                 {.title = l.osCatalog(),
                  .actions = {reloadButton(loader)},
                  .children = {m_search, help, static_cast<QWidget*>(loader)},
                  .maxWidth = 960});
    // Made last, since it takes m_loader, which is set only above. Holding the loader as a whole
    // covers the lines of later pages too, and leaves the search field out of the hold.
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_loader}; }, m_loader);
}

// Shows the page already fetched and leaves the next ones to pagedList(). Both go through the same
// add function, so a line looks and acts alike whichever page it came from.
QWidget* OnlineCatalogScreen::catalogView(Providers& providers, const AppLocalizations& l,
                                          ResultPage<OnlineProduct> first, const QString& search,
                                          CatalogLineActions actions)
{
    auto* lines = new QWidget;
    lines->setObjectName(QStringLiteral("online-lines"));
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Judged on the first page alone, outside add, so a later page that comes back empty does not
    // put this text under the products.
    if (first.items.empty())
        column->addWidget(new ThemedText(l.noProducts(), TextRole::bodyMedium));
    // Runs again after this method has returned, so the texts and actions are copied in; the
    // column stays valid as long as the lines widget does.
    const auto add = [column, l, actions](const std::vector<OnlineProduct>& products) {
        for (const OnlineProduct& product : products)
            column->addWidget(catalogLine(l, product, actions));
    };
    add(first.items);
    // The search is copied for the page calls. Text typed but not yet submitted therefore cannot
    // mix the results of two searches in one list.
    return pagedList<OnlineProduct>(
        providers, lines, first.hasMore,
        [search = search.toStdString()](const ManagerApi& api, int page) {
            return online_api::catalog(api, search, page);
        },
        add);
}

// Writes into the shared string and does not replace the pointer, as the loader holds the same
// one; a new pointer here would leave it on the old search.
void OnlineCatalogScreen::search()
{
    *m_searched = m_search->text().trimmed();
    m_loader->restart();
}

// Taken by value because a coroutine keeps its own copy of such a parameter across awaits, while a
// reference could outlive the line's product.
QCoro::Task<> OnlineCatalogScreen::publish(OnlineProduct product)
{
    // The new state is the opposite of the loaded one, not of the tile's check mark, which the tap
    // may already have changed: a product loaded as published sends false.
    co_await m_write->run({.call = [id = product.id, shown = !product.published](
                                       const ManagerApi& api) -> QCoro::Task<> {
        co_await online_api::publish(api, id, shown);
    }});
}

QCoro::Task<> OnlineCatalogScreen::photo(OnlineProduct product)
{
    // productPhoto() supplies the whole write; running it through m_write puts it under the same
    // hold as a publish.
    co_await m_write->run(productPhoto(this, product.id));
}

} // namespace pos::app
