// Copies a two-factor key to the clipboard and, on the injected timers, takes it off again a
// minute later if the clipboard still holds it.
#include "pos_app/screens/account/secret_clipboard.h"

#include "pos_app/platform/timers.h"
#include "pos_app/state/clock_providers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <memory>

namespace pos::app {
namespace {

// Lives until its timer has fired; the timer is destroyed with it, never inside its own call.
class CopiedSecret : public QObject {
public:
    CopiedSecret(QObject* parent, const QString& secret, Timers& timers)
        : QObject(parent), m_secret(secret)
    {
        m_timer = timers.oneShot(secretClipboardLifetime, [this] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (clipboard->text() == m_secret)
                clipboard->clear();
            deleteLater();
        });
    }

private:
    QString m_secret;
    std::unique_ptr<Timer> m_timer;
};

} // namespace

void copySecret(Providers& providers, QWidget* owner, const QString& secret)
{
    QGuiApplication::clipboard()->setText(secret);
    new CopiedSecret(owner->window(), secret, *providers.read(timersProvider));
}

} // namespace pos::app
