// The business's products, read from the server page by page, with one field that both searches
// and scans: a known barcode opens its product, a code that matches nothing offers to add one.
#pragma once

#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/state/load_generation.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <cstddef>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace pos::app {

class ErrorText;
class ProblemRoom;
class ProgressSpinner;
class RowList;
class ScanField;
class ThemedText;
class ViewSlot;

class ProductsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    // A reset reads page 1 of the search again and supersedes a read under way, whose answer is
    // then dropped; reading on while a read runs does nothing. True when this read's answer was
    // taken, failure included.
    QCoro::Task<bool> load(bool reset);
    void startLoad(bool reset);
    // A known barcode opens its product; anything else becomes the search, and a single word
    // that matches nothing the unmatched code. Only the newest find acts.
    QCoro::Task<> find(QString text);
    void showAll();
    void readOn();
    // Shows `page` over the list; once it has gone the list reads its search again, since the
    // page may have added or changed a product.
    void open(QWidget* page);

    // The rows of the products read from `from` on: a page read on is added under the rows
    // shown, which stay where they are.
    void showRows(std::size_t from = 0);
    void refresh();
    void refreshCard();
    void refreshResults();

    Providers& m_providers;
    PagesRead<ProductInfo> m_pages;
    QString m_search;
    bool m_loading = false;
    std::exception_ptr m_error;
    std::optional<QString> m_unmatched;
    LoadGeneration m_generation; // of the read whose answer is awaited
    LoadGeneration m_finding;    // of the newest find

    ScanField* m_scan;
    QPushButton* m_clear;
    ViewSlot* m_card;
    std::optional<QString> m_cardShown;
    QStackedLayout* m_results;
    ProblemRoom* m_problem;
    QWidget* m_list;
    RowList* m_rows;
    ProgressSpinner* m_spinner;
    ErrorText* m_footerError;
    LoadMoreFooter* m_more;
    ThemedText* m_empty;
};

} // namespace pos::app
