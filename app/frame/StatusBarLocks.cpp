/*
 * Builds the status bar's lock indicators on an XkbLockIndicators reader. Create opens the reader
 * and adds the widget only when both the reader and the status bar exist. The widget keeps one
 * sunken label per lock, and Show turns each lock's state into its label's visibility (the keymap
 * has the light) and enabled flag (the light is on). The reader's change callback leads straight
 * to Show. The application-wide event filter reaches it through Update, which first makes the
 * reader Refresh, on a lock key or when the program becomes active again.
 */
#include "app/frame/StatusBarLocks.h"

#include "app/frame/QtText.h"
#include "core/LangString.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

using Lock = XkbLockIndicators::Lock;

// Label i shows kLocks[i], but Indicator finds a lock's label by its enum value, so the two agree
// only while kLocks[i] has the value i.
constexpr Lock kLocks[XkbLockIndicators::kLockCount] = {Lock::kCaps, Lock::kNum, Lock::kScroll};
constexpr int kTexts[XkbLockIndicators::kLockCount] = {StatusBarLocks::kCapsText, StatusBarLocks::kNumText,
                                                       StatusBarLocks::kScrollText};
constexpr const char* kObjectNames[XkbLockIndicators::kLockCount] = {"capsLock", "numLock", "scrollLock"};

// Only press and release events carry a key, so the type is checked before the cast; any of the
// three lock keys, pressed or released, makes the lights be read anew.
bool IsLockKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

} // namespace

// A null reader from Open or a null status bar creates nothing, and the opened reader is freed
// with its unique_ptr.
StatusBarLocks* StatusBarLocks::Create(QStatusBar* statusBar) {
    std::unique_ptr<XkbLockIndicators> lights = XkbLockIndicators::Open();
    if (!lights || !statusBar) return nullptr;
    auto* locks = new StatusBarLocks(std::move(lights), statusBar);
    // A permanent widget sits at the status bar's right end, where temporary messages do not cover
    // it.
    statusBar->addPermanentWidget(locks);
    return locks;
}

StatusBarLocks::StatusBarLocks(std::unique_ptr<XkbLockIndicators> lights, QWidget* parent)
    : QWidget(parent), lights_(std::move(lights)) {
    setObjectName(QStringLiteral("lockIndicators"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < XkbLockIndicators::kLockCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(kObjectNames[i]));
        // Recessed panes, as status bars show their mode indicators.
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        labels_[i] = label;
    }
    RefreshTexts();
    // The reader is owned by lights_, so this callback, which captures this, goes with the widget.
    lights_->SetOnChange([this] { Show(); });
    Show();
    // Installed on the whole application so lock keys are seen whichever widget has the focus; the
    // destructor removes it.
    qApp->installEventFilter(this);
}

StatusBarLocks::~StatusBarLocks() {
    qApp->removeEventFilter(this);
}

QLabel* StatusBarLocks::Indicator(Lock lock) const {
    const int i = static_cast<int>(lock);
    // A lock the keymap lacks gives null even though its label exists, hidden by Show.
    return lights_->Has(lock) ? labels_[i] : nullptr;
}

void StatusBarLocks::RefreshTexts() {
    for (int i = 0; i < XkbLockIndicators::kLockCount; ++i) {
        QLabel* label = labels_[i];
        label->setText(QtText::ToQString(LoadLangString(kTexts[i])));
        // Wide enough for the lit text whatever the font, so nothing moves.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) +
                               2 * label->fontMetrics().averageCharWidth());
    }
}

void StatusBarLocks::Update() {
    lights_->Refresh();
    Show();
}

void StatusBarLocks::Show() {
    for (int i = 0; i < XkbLockIndicators::kLockCount; ++i) {
        labels_[i]->setVisible(lights_->Has(kLocks[i]));
        // A disabled label draws its text in the palette's grey.
        labels_[i]->setEnabled(lights_->IsOn(kLocks[i]));
    }
}

bool StatusBarLocks::eventFilter(QObject* watched, QEvent* event) {
    // The key reaches the window after the server changed its lights; the
    // state the program was away from is read when it is back.
    if (IsLockKey(event) || (event->type() == QEvent::ApplicationStateChange &&
                             qApp->applicationState() == Qt::ApplicationActive))
        Update();
    // The event always goes on unchanged; the filter only watches and never consumes it.
    return QWidget::eventFilter(watched, event);
}
