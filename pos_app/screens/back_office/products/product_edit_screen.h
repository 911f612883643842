// The full product editor's page. It closes with true when the product was refused or deleted,
// so the page that opened it can close as well.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

#include <string>

namespace pos::app {

class ProductEditScreen : public QWidget {
    Q_OBJECT
public:
    ProductEditScreen(Providers& providers, std::string productId, QWidget* parent = nullptr);

    const std::string& productId() const { return m_productId; }

private:
    std::string m_productId;
};

} // namespace pos::app
