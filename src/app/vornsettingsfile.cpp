#include "vornsettingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornSettingsFile {

void keepPrivate()
{
    // The settings object replaces the file at each write and gives the new
    // file the mode of the one it replaces; a file that does not exist yet
    // would be made with the process's umask (often 644).
    const QString sPath = QSettings().fileName();
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    const int nFd = ::open(QFile::encodeName(sPath).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (nFd < 0)
        return;
    ::fchmod(nFd, 0600);
    ::close(nFd);
}

} // namespace VornSettingsFile
} // namespace kestrane
