// One purchase order: its lines and what has arrived of them, with the steps its status allows:
// send it, receive what arrived (and close), close without the rest, cancel it.
#pragma once

#include "pos_app/screens/back_office/kit/confirm_words.h"
#include "pos_app/state/back_office_clients.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class FormField;
class ManagerLoaderBase;
class Providers;
class ScreenWrite;

// Whether an arrived text counts as nothing arrived: empty, or a zero ("0", "0,0" in French).
bool arrivedNothing(const QString& text);

class PurchaseOrderScreen : public QWidget {
    Q_OBJECT
public:
    PurchaseOrderScreen(Providers& providers, QString orderId, QWidget* parent = nullptr);

private:
    QWidget* orderPage(const PurchaseOrder& order);
    QWidget* lineRow(const PurchaseOrder& order, const PurchaseOrder::Line& line);
    QWidget* actions(const PurchaseOrder& order);
    // A step's question and the words of its buttons.
    struct Asked {
        QString question;
        ConfirmWords words;
    };
    // Runs the order's `step`, after `asked` was answered yes when given.
    QCoro::Task<> act(purchasing_api::OrderStep step, std::optional<Asked> asked = std::nullopt);
    QCoro::Task<> receive(PurchaseOrder order, bool closeShort);
    // The receipt's items; none when an arrived text does not read, its field then saying so.
    std::optional<std::vector<purchasing_api::ArrivedLine>>
    receiptItems(const PurchaseOrder& order);

    Providers& m_providers;
    std::string m_orderId;
    ManagerLoaderBase* m_loader;
    // What is typed as arrived, by order line id, from the first time the line is shown until a
    // receipt is recorded; the fields of the order as last shown.
    std::map<QString, QString> m_arrived;
    std::map<QString, QPointer<FormField>> m_fields;
    // The steps' row of the order as last shown.
    QPointer<QWidget> m_actions;
    // Every step and receipt of the order: its buttons and arrived fields held while one runs.
    ScreenWrite* m_write;
};

} // namespace pos::app
