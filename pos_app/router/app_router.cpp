// The app's one location among its top-level places.
#include "pos_app/router/app_router.h"

namespace pos::app {

AppRouter::AppRouter(QObject* parent)
    : QObject(parent), m_location(QString::fromLatin1(initialLocation))
{
}

void AppRouter::go(const QString& location)
{
    m_location = location;
    emit locationChanged(m_location);
}

} // namespace pos::app
