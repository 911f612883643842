// The "running" mark that installers test.
#include "pos_app/platform/installer_presence.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pos::app {

void announceRunningToInstaller()
{
#ifdef Q_OS_WIN
    // Never closed: the mutexes exist exactly while a copy runs.
    CreateMutexW(nullptr, FALSE, L"RovalenPOS.Running");
    CreateMutexW(nullptr, FALSE, L"Global\\RovalenPOS.Running");
#else
    // Windows' "Global\" name, seen by every session, has no counterpart under Linux: the
    // runtime folder belongs to one user.
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        return;
    const QByteArray file = (folder + QStringLiteral("/RovalenPOS.Running")).toLocal8Bit();
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        ::close(fd); // an installer holds it exclusively right now
                     // Otherwise kept open for the life of the process.
#endif
}

} // namespace pos::app
