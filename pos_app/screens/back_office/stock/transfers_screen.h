// The transfers of one status at a time, the first page the server gives, each opening its
// detail; and the way to a new transfer.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace pos::app {

class ViewSlot;

class TransfersScreen : public QWidget {
    Q_OBJECT
public:
    explicit TransfersScreen(Providers& providers, QWidget* parent = nullptr);

    // The status shown; none for all of them. Starts on the transfers on their way.
    const std::optional<std::string>& filter() const { return m_filter; }

private:
    // Every chip, the chosen one too, loads the list again from its top.
    void choose(std::optional<std::string> status);
    // A new loader under a new key: "transfers-<filter>-<count>".
    void load();
    void open(const std::string& id);
    void newTransfer();
    // Shows `page` over the list, which loads again where the person left it once the page has
    // gone.
    void pushThenReload(QWidget* page);

    Providers& m_providers;
    std::optional<std::string> m_filter;
    int m_loads = 0;
    ViewSlot* m_list;
    std::vector<std::pair<std::optional<std::string>, QPushButton*>> m_chips;
};

} // namespace pos::app
