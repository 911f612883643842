// The typed calls of every back-office feature, for the screens: requests and records only,
// never the JSON the server speaks.
#pragma once

#include "pos_app/manager/accounting_client.h"
#include "pos_app/manager/catalogue_client.h"
#include "pos_app/manager/customers_client.h"
#include "pos_app/manager/devices_client.h"
#include "pos_app/manager/ledger_client.h"
#include "pos_app/manager/online_client.h"
#include "pos_app/manager/purchasing_client.h"
#include "pos_app/manager/sales_report_client.h"
#include "pos_app/manager/settings_client.h"
#include "pos_app/manager/stock_client.h"
#include "pos_app/manager/team_client.h"
#include "pos_app/state/manager_session_notifier.h"
