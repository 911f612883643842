// One transfer: its road, status, note and lines, and the step its status allows.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace pos::app {

class ErrorText;
class ViewSlot;
struct Place;
struct TransferInfo;

class TransferDetailScreen : public QWidget {
    Q_OBJECT
public:
    TransferDetailScreen(Providers& providers, std::string id, QWidget* parent = nullptr);

private:
    enum class Step { send, receive, cancel };

    // A new loader under a new key: "transfer-load-<count>".
    void load();
    QWidget* content(const TransferInfo& transfer, const std::vector<Place>& places);
    // Asks first; while the step runs its buttons are disabled, and a refusal is told in
    // `error` with the transfer left as loaded.
    QCoro::Task<> act(Step step, QString question, QWidget* buttons, ErrorText* error);

    Providers& m_providers;
    std::string m_id;
    int m_loads = 0;
    ViewSlot* m_body;
};

} // namespace pos::app
