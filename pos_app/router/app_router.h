// The app's one location among its top-level places ("/sell", "/dashboard", "/business/…").
#pragma once

#include <QObject>
#include <QString>

namespace pos::app {

// Moving replaces the location: there is no way back between top-level places.
class AppRouter : public QObject {
    Q_OBJECT

public:
    static constexpr const char* initialLocation = "/sell";

    explicit AppRouter(QObject* parent = nullptr);

    const QString& location() const { return m_location; }
    // Makes `location` current and tells the listeners, even when it already was.
    void go(const QString& location);

signals:
    void locationChanged(const QString& location);

private:
    QString m_location;
};

} // namespace pos::app
