// The form of one location's online store: its address, name, country, contacts, text, whether
// the public sees it, and a store-wide discount. It closes with true once the server saved it.
#pragma once

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QPlainTextEdit;
class QPushButton;

namespace pos::app {

class ChoiceTile;
class FormField;
class ScreenWrite;

// What the form holds, as typed.
struct StoreFields {
    bool published = false;
    QString slug;
    QString name;
    QString country;
    QString phone;
    QString whatsapp;
    QString about;
    bool discountOn = false;
    QString discount;
};

// The fields of the row's store (empty ones when the location has none), the location's name
// standing in for a store without one.
StoreFields storeFieldsOf(const OnlineStoreRow& row);
// The store as sent: the texts trimmed, the address lower-cased and the country upper-cased by
// Unicode, whatever the language of the screen; the percent always, "0" when blank.
online_api::StoreFields storeToSend(const StoreFields& fields);

class StoreForm : public QWidget {
    Q_OBJECT
public:
    StoreForm(Providers& providers, OnlineStoreRow row, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    StoreFields typed() const;
    QCoro::Task<> save();

    Providers& m_providers;
    OnlineStoreRow m_row;
    ChoiceTile* m_published;
    FormField* m_slug;
    FormField* m_name;
    FormField* m_country;
    FormField* m_phone;
    FormField* m_whatsapp;
    QPlainTextEdit* m_about;
    ChoiceTile* m_discountOn;
    FormField* m_discount;
    QPushButton* m_save;
    ScreenWrite* m_write;
};

} // namespace pos::app
