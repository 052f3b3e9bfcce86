/*
 * Loads the help's contents page through a HelpPageReader rooted at its folder, and reads each
 * sibling .html page it links to once. For every numeric anchor it records the page that first
 * holds it. GetTopicUrl turns a topic into that page's file URL with the topic as fragment, and
 * falls back to the contents page.
 */
#include "app/frame/HelpFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

bool HelpFile::ReadPage(const QString& path, QString& html) const {
    QByteArray bytes;
    if (!reader_.Read(QUrl::fromLocalFile(path), bytes)) return false;
    html = QString::fromUtf8(bytes);
    return true;
}

bool HelpFile::Load(const QString& contentsPath) {
    // Topics are cleared first, so after a failed load every topic leads to the contents page.
    topics_.clear();
    path_ = QFileInfo(contentsPath).absoluteFilePath();
    reader_ = HelpPageReader(path_);
    QString contents;
    if (!ReadPage(path_, contents)) return false;
    const QDir folder = QFileInfo(path_).absoluteDir();
    const QString contentsName = QFileInfo(path_).fileName();
    AddAnchors(contentsName, contents);
    // Only pages beside the contents page that it links to: the help never
    // reaches outside its own folder.
    static const QRegularExpression link(QStringLiteral("href=\"([A-Za-z0-9_-]+\\.html)(#[^\"]*)?\""));
    // The contents page starts as seen, so a link back to it is not read again.
    QSet<QString> seen{contentsName};
    for (auto match = link.globalMatch(contents); match.hasNext();) {
        const QString name = match.next().captured(1);
        if (seen.contains(name)) continue;
        seen.insert(name);
        QString html;
        if (ReadPage(folder.filePath(name), html)) AddAnchors(name, html);
    }
    return true;
}

void HelpFile::AddAnchors(const QString& page, const QString& html) {
    // At most nine digits keeps toInt inside int range: 999999999 is below 2147483647.
    static const QRegularExpression anchor(QStringLiteral("<a name=\"([0-9]{1,9})\""));
    for (auto match = anchor.globalMatch(html); match.hasNext();) {
        const int topic = match.next().captured(1).toInt();
        // The first section of a topic is the one it opens at.
        topics_.emplace(topic, page);
    }
}

QUrl HelpFile::GetContentsUrl() const {
    return QUrl::fromLocalFile(path_);
}

QUrl HelpFile::GetTopicUrl(int topic) const {
    const auto found = topics_.find(topic);
    if (found == topics_.end()) return GetContentsUrl();
    QUrl url = QUrl::fromLocalFile(QFileInfo(path_).absoluteDir().filePath(found->second));
    url.setFragment(QString::number(topic));
    return url;
}

std::vector<int> HelpFile::GetTopics() const {
    std::vector<int> topics;
    topics.reserve(topics_.size());
    for (const auto& entry : topics_)
        topics.push_back(entry.first);
    return topics;
}
