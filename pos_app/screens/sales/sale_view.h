// One sale opened from the sales history: beside the list in a wide window, in a dialog
// otherwise. Both follow the sale as voids and returns change it.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <optional>
#include <string>

namespace pos::app {

class Providers;

class SalePane : public QWidget {
    Q_OBJECT
public:
    static constexpr int paneWidth = 420;

    explicit SalePane(Providers& providers, QWidget* parent = nullptr);

    // None shows the invitation to choose a sale.
    void setSaleId(const std::optional<std::string>& saleId);
    const std::optional<std::string>& saleId() const { return m_saleId; }

private:
    void rebuild();

    Providers& m_providers;
    std::optional<std::string> m_saleId;
    Subscription m_saleChanges;
    QWidget* m_shown = nullptr;
};

class SaleDialog : public ScreenDialog {
    Q_OBJECT
public:
    SaleDialog(QWidget* owner, Providers& providers, std::string saleId);

    void openModal() { shownUntilClosed(); }

private:
    void rebuild();

    Providers& m_providers;
    std::string m_saleId;
    Subscription m_saleChanges;
    QWidget* m_shown = nullptr;
};

} // namespace pos::app
