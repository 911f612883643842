// The receipt templates an owner edits, one per paper width: the header and footer printed on
// the receipt, the business's tax number and whether the logo is printed.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <map>
#include <vector>

namespace pos::app {

class Providers;
class ScreenWrite;
class ManagerLoaderBase;

class ReceiptSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptSettingsScreen(Providers& providers, QWidget* parent = nullptr);

private:
    // One template as typed, kept from its first showing while the screen is open.
    struct Typed {
        QString header;
        QString footer;
        QString taxNumber;
        bool showLogo = false;

        bool operator==(const Typed&) const = default;
    };
    QWidget* templates(const std::vector<ReceiptTemplate>& rows);
    QWidget* templateBlock(const QString& width, Typed& typed);
    QCoro::Task<> save(QString width);

    Providers& m_providers;
    // The write of the template of that paper width.
    ScreenWrite* writeOf(const QString& width);

    // Whether a template's typed values differ from what the server holds, and whether one of
    // the writes runs.
    bool holdsTyped() const { return m_typed != m_saved; }
    bool writing() const;

    std::map<QString, Typed> m_typed; // by paper width
    std::map<QString, Typed> m_saved; // as the server holds them: first shown, then each save
    std::map<QString, ScreenWrite*> m_writes;
    ManagerLoaderBase* m_loader;
};

} // namespace pos::app
