// The full product editor's page: the details of one product on the server, its approval when
// it was added at a till, its photo, deletion, and its variants. It closes with true when the
// product was rejected or deleted, so the page that opened it can close as well.
#pragma once

#include "pos_app/screens/back_office/products/product_details.h"
#include "pos_app/screens/back_office/products/variant_editor.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

class QToolButton;

namespace pos::app {

struct ProductChoices;
class ManagerLoaderBase;
class ScreenWrite;

class ProductEditScreen : public QWidget {
    Q_OBJECT
public:
    ProductEditScreen(Providers& providers, std::string productId, QWidget* parent = nullptr);

    const std::string& productId() const { return m_productId; }

private:
    QWidget* content(const ProductChoices& choices);
    QWidget* detailsForm(const ProductChoices& choices);
    // Loads everything again, from the spinner on.
    void refresh();

    QCoro::Task<> saveDetails();
    QCoro::Task<> approve();
    QCoro::Task<> reject();
    QCoro::Task<> remove();
    QCoro::Task<> photo();

    Providers& m_providers;
    std::string m_productId;
    DetailsDraft m_draft;
    // One write for the product and its variants: every control of the page is held while one
    // runs, dialogs it asks included.
    ScreenWrite* m_write;
    VariantEditor m_variants;
    ManagerLoaderBase* m_loader = nullptr;
    QToolButton* m_photo = nullptr;
    QToolButton* m_delete = nullptr;
    bool m_focusedOnce = false;
};

} // namespace pos::app
