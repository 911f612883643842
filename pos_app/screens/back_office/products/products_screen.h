// The business's products, read from the server page by page, with one field that both searches
// and scans: a known barcode opens its product, a code that matches nothing offers to add one.
#pragma once

#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace pos::app {

class ManagerLoaderBase;
class NewestRead;
class ScanField;
class ViewSlot;

class ProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    // The first page of a search, with the code its find offers to add when nothing matches.
    struct Found {
        QString search;
        std::optional<QString> offered;
        ResultPage<ProductInfo> first;
    };

    // A known barcode opens its product; anything else becomes the search, and a single word
    // that matches nothing the unmatched code. Only the newest find acts.
    QCoro::Task<> find(QString text);
    void showAll();
    // Searches for `search` from the list's top, offering `offered` when nothing matches.
    void listAnew(QString search, std::optional<QString> offered);
    // Shows `page` over the list; once it has gone the list reads its search again where the
    // person left it, since the page may have added or changed a product.
    void open(QWidget* page);

    QWidget* foundList(const Found& found);
    void showCard(std::optional<QString> unmatched);
    void refreshClear();

    Providers& m_providers;
    QString m_search;
    std::optional<QString> m_offered; // the code the newest find offers, until a page opens
    std::optional<QString> m_unmatched;
    NewestRead* m_finds; // the newest find counts

    ScanField* m_scan;
    QPushButton* m_clear;
    ViewSlot* m_card;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
