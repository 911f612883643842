// The suppliers screen: every supplier listed, a new one added here, each row opening the
// supplier's account as a page.
#include "pos_app/screens/back_office/purchasing/suppliers_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/purchasing/supplier_contact.h"
#include "pos_app/screens/back_office/purchasing/supplier_form.h"
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

// Lists the suppliers through m_loader and turns each into a row whose tap pushes that supplier's
// account; when the pushed page calls back, the whole list is loaded again. The add button belongs
// to the screen and not to the loaded content, so a reload does not rebuild it. It starts
// addSupplier, which passes the supplier form to m_write. The loader and the button have to exist
// before m_write is built, because it is given both pointers by value.
SuppliersScreen::SuppliersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("suppliers-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.purSuppliers()).body;
    m_loader = new ManagerLoader<AllPages<Supplier>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<Supplier>>> {
            co_return co_await purchasing_api::suppliers(api);
        },
        [this](const AllPages<Supplier>& suppliers, std::function<void()>) {
            return scrolledBody(supplierList(suppliers));
        });
    body->addWidget(m_loader, 1);
    QWidget* add = floatingButton(this, appIcon(Icon::personAdd), l.purNewSupplier(),
                                  QStringLiteral("supplier-add"),
                                  [this] { startTask(this, m_providers, addSupplier()); });
    m_write = new ScreenWrite(
        this, providers, [add] { return QList<QWidget*>{add}; }, m_loader);
}

QWidget* SuppliersScreen::supplierList(const AllPages<Supplier>& suppliers)
{
    auto* list = new RowList(QStringLiteral("suppliers"));
    // Room under the last row for the floating button.
    std::vector<RowEntry> rows;
    for (const Supplier& supplier : suppliers.items)
        rows.push_back(supplierRow(supplier));
    list->setRows(rows, AppLocalizations::of(this).purNoSuppliers());
    return withCutShortNote(list, suppliers);
}

RowEntry SuppliersScreen::supplierRow(const Supplier& supplier)
{
    const QString name = QString::fromStdString(supplier.name);
    // The key is made from the name while the tap carries the id: a supplier named "Acme" has the
    // key "supplier-Acme", yet its account is opened by id, so two suppliers with one name still
    // open their own accounts.
    return {.key = QStringLiteral("supplier-") + name,
            .title = name,
            .subtitle = supplierContact(supplier, false),
            .onTap = [this, id = QString::fromStdString(supplier.id)] { openSupplier(id); }};
}

void SuppliersScreen::openSupplier(const QString& id)
{
    // The callback is held by the pushed page and may run after this screen is gone, so it checks
    // a guarded pointer instead of capturing this.
    const QPointer<SuppliersScreen> self(this);
    push(this, new SupplierScreen(m_providers, id), [self] {
        if (self)
            self->m_loader->reload();
    });
}

QCoro::Task<> SuppliersScreen::addSupplier()
{
    // No supplier is passed, so the form starts as a new one.
    co_await m_write->run(supplierEdit(this, std::nullopt));
}

} // namespace pos::app
