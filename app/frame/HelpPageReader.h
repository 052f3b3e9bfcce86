#pragma once
// Reads the pages of the help. The help lies in one folder; only regular
// files inside it are read (after following symbolic links), and none larger
// than a cap, whatever size the file claims: a device, a FIFO or a huge file
// put among the pages would freeze the window or exhaust the memory.

#include <QByteArray>
#include <QString>
#include <QUrl>

class HelpPageReader {
public:
    // Larger than any page of ours by far, small enough for the window to
    // lay it out without a noticeable wait.
    static constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

    HelpPageReader() = default;
    // The help in the folder holding the contents page (its real folder when
    // the page is a link).
    explicit HelpPageReader(const QString& contentsPath);

    // Whether url is a local file inside the help's folder.
    bool IsInside(const QUrl& url) const;
    // The bytes of the page at url; false (bytes empty) when it lies outside
    // the folder, is no regular file, cannot be read or exceeds the cap.
    bool Read(const QUrl& url, QByteArray& bytes) const;

    // The bytes of a regular file of at most maxBytes; false for anything
    // else. Never waits for a writer (a FIFO is refused before any read).
    static bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

private:
    QString RealPathInside(const QUrl& url) const;

    QString folder_; // canonical, without a trailing '/'
};
