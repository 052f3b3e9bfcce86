/*
 * Keeps the plain text and HTML set since the last Clear and publishes both together as one
 * QMimeData on every set, because setMimeData replaces the whole clipboard. changing_ and
 * published_ let OnChanged tell the dataChanged signals caused by these writes apart from another
 * program's change. On such a change the kept formats are dropped and NotifyForeignChange runs.
 * With no QClipboard, Clear, the setters and GetText return false and HasText answers false.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QtClipboard::QtClipboard() : clipboard_(QGuiApplication::clipboard()) {
    if (clipboard_)
        connection_ = QObject::connect(clipboard_, &QClipboard::dataChanged, [this] { OnChanged(); });
}

QtClipboard::~QtClipboard() {
    // Stops the lambda, which holds this, from running after destruction.
    QObject::disconnect(connection_);
}

bool QtClipboard::Clear() {
    if (!clipboard_) return false;
    text_.reset();
    html_.reset();
    published_ = nullptr;
    changing_ = true;
    clipboard_->clear();
    changing_ = false;
    return true;
}

bool QtClipboard::SetText(const std::u16string& text) {
    if (!clipboard_) return false;
    text_ = text;
    Publish();
    return true;
}

bool QtClipboard::SetHtml(const std::string& utf8) {
    if (!clipboard_) return false;
    html_ = utf8;
    Publish();
    return true;
}

void QtClipboard::Publish() {
    auto* data = new QMimeData;
    if (text_)
        data->setData(QStringLiteral("text/plain;charset=utf-8"), QString::fromStdU16String(*text_).toUtf8());
    // The same text also goes in as Qt's own text format, which is what GetText and HasText read
    // back.
    if (text_) data->setText(QString::fromStdU16String(*text_));
    if (html_)
        data->setData(QStringLiteral("text/html"), QByteArray(html_->data(), qsizetype(html_->size())));
    changing_ = true;
    clipboard_->setMimeData(data);
    published_ = data;
    changing_ = false;
}

bool QtClipboard::GetText(std::u16string& out) {
    out.clear();
    if (!clipboard_) return false;
    const QMimeData* data = clipboard_->mimeData();
    if (!data || !data->hasText()) return false;
    out = data->text().toStdU16String();
    return true;
}

bool QtClipboard::HasText() {
    const QMimeData* data = clipboard_ ? clipboard_->mimeData() : nullptr;
    return data && data->hasText();
}

void QtClipboard::OnChanged() {
    // A notice that still finds our last published data is our own change arriving late, so the
    // kept formats stay.
    if (changing_ || (published_ && clipboard_->mimeData() == published_)) return;
    text_.reset();
    html_.reset();
    published_ = nullptr;
    NotifyForeignChange();
}
