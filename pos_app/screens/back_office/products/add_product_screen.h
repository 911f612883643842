// The quick form that creates a product with one variant. A barcode already used by another
// product is found before saving (when the code is entered, scanned or made, and again on save),
// shown with the product that holds it, and blocks saving. Once saved, the new product's detail
// takes this page's place.
#pragma once

#include "pos_app/screens/back_office/products/add_product_form.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QStackedLayout;

namespace pos::app {

class NewestRead;
class ProblemRoom;
class ScreenWrite;

class AddProductScreen : public QWidget {
    Q_OBJECT
public:
    // With a barcode (an unknown scan elsewhere) the form starts with it and checks it at once.
    AddProductScreen(Providers& providers, std::optional<QString> barcode,
                     QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> loadChoices();
    // Looks the code up; only the newest check stores its hit or its error and ends the
    // checking, and it clears the error an earlier check left.
    QCoro::Task<> check(QString text);
    QCoro::Task<> generate();
    QCoro::Task<> save();
    // Whether `barcode` (trimmed as sent) may go with the product: none, or one a check that
    // ended with the code unchanged found free.
    QCoro::Task<bool> codeStillFree(QString barcode);
    void scanned(const QString& code);
    void openHit();
    // A refused save: under the fields the refusal names, else `text` on the error line.
    void failed(const std::exception_ptr& refusal, const QString& text);
    void setError(std::optional<QString> error, bool ofCheck);
    void refresh();
    // Whether a name, price or SKU was typed, or a barcode other than the one the page opened
    // with.
    bool holdsTyped() const;

    Providers& m_providers;
    AddProductForm* m_form;
    QStackedLayout* m_body;
    ProblemRoom* m_problem;
    ScreenWrite* m_write;
    // The made codes', apart from the product's: a code whose answer was lost keeps its key.
    ScreenWrite* m_codeWrite;
    AddProductState m_state;
    std::exception_ptr m_loadError;
    bool m_errorOfCheck = false;
    NewestRead* m_checks;
    bool m_focusedOnce = false;
    QString m_openedWith; // the barcode
};

} // namespace pos::app
