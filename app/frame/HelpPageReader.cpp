/*
 * Confines reads to the help folder, which is the canonical directory of the contents page. Each
 * URL is canonicalised and must lie under that folder. The file is then opened, checked as regular
 * on the open descriptor, and read in chunks up to a cap.
 */
#include "app/frame/HelpPageReader.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

HelpPageReader::HelpPageReader(const QString& contentsPath) {
    const QString real = QFileInfo(contentsPath).canonicalFilePath();
    // If the contents path cannot be resolved, folder_ stays empty and every URL is refused.
    if (!real.isEmpty()) folder_ = QFileInfo(real).absolutePath();
}

QString HelpPageReader::RealPathInside(const QUrl& url) const {
    if (folder_.isEmpty() || !url.isLocalFile()) return QString();
    const QString real = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The slash keeps a sibling such as "/x/help2/a.html" from passing for the folder "/x/help".
    const QString prefix = folder_.endsWith(u'/') ? folder_ : folder_ + u'/';
    return real.startsWith(prefix) ? real : QString();
}

bool HelpPageReader::IsInside(const QUrl& url) const {
    return !RealPathInside(url).isEmpty();
}

bool HelpPageReader::Read(const QUrl& url, QByteArray& bytes) const {
    bytes.clear();
    const QString real = RealPathInside(url);
    return !real.isEmpty() && ReadRegularFile(real, kMaxPageBytes, bytes);
}

bool HelpPageReader::ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO returns at once; the type is
    // checked on what was opened, not on the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // The check comes before appending, so a file of exactly maxBytes passes and one byte more
        // fails. Any failure clears the partial bytes.
        if (bytes.size() + got > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}
