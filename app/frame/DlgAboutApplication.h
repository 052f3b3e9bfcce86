#pragma once
// The about box: the program's name, version and web address, and the legal
// notices. Shown modally by "&Copyright and Info..." and, at start-up, as a
// splash window without buttons that the client closes after two seconds.

#include "core/CStringW.h"

#include <QDialog>

class QLabel;
class QPushButton;

class DlgAboutApplication : public QDialog {
    Q_OBJECT
public:
    DlgAboutApplication(QWidget* parent, bool splash);

    bool IsSplash() const { return splash_; }
    // The legal-notices button (hidden in splash mode).
    QPushButton* LegalNoticesButton() const { return legal_; }
    QPushButton* OkButton() const { return ok_; }
    QLabel* VersionLine() const { return version_; }
    QLabel* AddressLine() const { return address_; }

    // The language folder's "copyright.txt", else the built-in notice.
    static CStringW LegalNoticeText();
    // Shows the legal notices in DlgAboutTxt owned by the box.
    void ShowLegalNotices();

private:
    bool splash_;
    QLabel* version_ = nullptr;
    QLabel* address_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* legal_ = nullptr;
};
