#pragma once
// The program's help as it lies on disk: a contents page and the HTML pages
// it links to, each section starting at an anchor named with its topic number
// (<a name="2210">). Loading reads the pages once and keeps where each topic
// is, so a topic opens at its section and an unknown one at the contents.
// Pages are read as HelpPageReader allows: regular files of the help's
// folder, bounded in size.

#include "app/frame/HelpPageReader.h"

#include <QString>
#include <QUrl>

#include <map>
#include <vector>

class HelpFile {
public:
    // Reads the contents page and the pages it links to; false when the
    // contents page cannot be read.
    bool Load(const QString& contentsPath);

    const QString& GetPath() const { return path_; }
    QUrl GetContentsUrl() const;
    // Where the topic's section is; the contents page for a topic no page has.
    QUrl GetTopicUrl(int topic) const;
    bool HasTopic(int topic) const { return topics_.count(topic) != 0; }
    // Every topic that has a section, ascending.
    std::vector<int> GetTopics() const;

private:
    bool ReadPage(const QString& path, QString& html) const;
    void AddAnchors(const QString& page, const QString& html);

    QString path_;
    HelpPageReader reader_;
    std::map<int, QString> topics_; // topic -> the file name of its page
};
