// The settings calls of the back office: the registers, the business's currency and its
// locations, the POS settings and the receipt templates.
#pragma once

#include "pos_app/manager/place.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/settings_records.h"

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace settings_api {

// A register's name (trimmed, sent also when empty) and receipt prefix (trimmed; null when
// blank).
struct RegisterNaming {
    std::string name;
    std::string receiptPrefix;
};

QCoro::Task<AllPages<RegisterRow>> registers(const ManagerApi& api);
QCoro::Task<> addRegister(const ManagerApi& api, RegisterNaming naming, std::string locationId);
QCoro::Task<> renameRegister(const ManagerApi& api, std::string id, RegisterNaming naming);
QCoro::Task<> setRegisterActive(const ManagerApi& api, std::string id, bool active);

// A location's texts, each trimmed and null when blank.
struct LocationFields {
    std::string name;
    std::string code;
    std::string address;
    std::string phone;
};

QCoro::Task<BusinessCurrency> currency(const ManagerApi& api);
// The code as given: the screen writes it in capitals.
QCoro::Task<> setCurrency(const ManagerApi& api, std::string code);
QCoro::Task<AllPages<StoreLocation>> locations(const ManagerApi& api);
// The same locations read for the choosers of a place (inactive ones and other types included):
// each named, a store when the server gives no type.
QCoro::Task<AllPages<Place>> places(const ManagerApi& api);
// A new store.
QCoro::Task<> addStore(const ManagerApi& api, LocationFields fields);
// A new store known only by its name, trimmed.
QCoro::Task<Place> addNamedStore(const ManagerApi& api, std::string name);
QCoro::Task<> editLocation(const ManagerApi& api, std::string id, LocationFields fields);

QCoro::Task<PosSettings> posSettings(const ManagerApi& api);
QCoro::Task<> savePosSettings(const ManagerApi& api, PosSettingsSave saved);

// Every receipt template, and one saved under its paper width: texts left blank are sent as
// null.
QCoro::Task<std::vector<ReceiptTemplate>> receiptTemplates(const ManagerApi& api);
QCoro::Task<> saveReceiptTemplate(const ManagerApi& api, ReceiptTemplate saved);

// What the writes send, keys in the server's order.
nlohmann::ordered_json registerBody(const RegisterNaming& naming);
nlohmann::ordered_json locationBody(const LocationFields& fields);
nlohmann::ordered_json namedStoreBody(const std::string& name);
nlohmann::ordered_json receiptTemplateBody(const ReceiptTemplate& saved);
// Each percent trimmed.
nlohmann::ordered_json posSettingsBody(const PosSettingsSave& saved);

} // namespace settings_api
} // namespace pos::app
