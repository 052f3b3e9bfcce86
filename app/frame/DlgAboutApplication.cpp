#include "app/frame/DlgAboutApplication.h"

#include "app/Pr2App.h"
#include "app/frame/DlgAboutTxt.h"
#include "app/frame/QtText.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ProductConstants.h"
#include "startpage/UrlParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kVersionText = 1260;
constexpr int kLegalNoticesTitle = 3218;
constexpr int kProductNameText = 3201;
// The maker's site: the host of the web-link base address (the portal host
// is a setting of its own and empty by default).
constexpr int kWebAddressConstant = 2;

constexpr char16_t kBuiltInNotice[] = u"Orvane - desktop accounting.\r\n"
                                      u"Copyright (C) the Orvane authors. All rights reserved.\r\n"
                                      u"Orvane is a trademark of its authors.\r\n"
                                      u"This program is provided without any warranty.";

} // namespace

DlgAboutApplication::DlgAboutApplication(QWidget* parent, bool splash) : QDialog(parent), splash_(splash) {
    setWindowTitle(QtText::ToQString(LoadLangString(kProductNameText)));
    // setWindowFlags replaces the dialog's flags with the splash-screen window type, so it is set
    // before the box is shown.
    if (splash_) setWindowFlags(Qt::SplashScreen);

    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QtText::ToQString(GetProductName()), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    layout->addWidget(name);

    CStringW versionText = LoadLangString(kVersionText);
    versionText += u' ';
    versionText += GetProgramVersionText();
    version_ = new QLabel(QtText::ToQString(versionText), this);
    layout->addWidget(version_);
    // Only the host of the base address is shown, without its scheme or path.
    address_ = new QLabel(QtText::ToQString(UrlParts(GetProductConstant(kWebAddressConstant)).GetHost()), this);
    layout->addWidget(address_);

    auto* buttons = new QHBoxLayout;
    legal_ = new QPushButton(QtText::ToQString(LoadLangString(kLegalNoticesTitle)), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    buttons->addWidget(legal_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(legal_, &QPushButton::clicked, this, &DlgAboutApplication::ShowLegalNotices);

    // A splash box has no buttons: it goes when its time is up.
    legal_->setVisible(!splash_);
    ok_->setVisible(!splash_);
}

CStringW DlgAboutApplication::LegalNoticeText() {
    CStringW path;
    CStringW text;
    // ReadTextFile is tried only when the language file name resolves; a missing, unreadable or
    // blank file leaves text empty, and the next line then substitutes the built-in notice.
    if (Pr2App::GetLanguageFileName(Pr2App::kFileCopyright, path)) ReadTextFile(path, text, true);
    if (!text.HasText()) text = CStringW(kBuiltInNotice);
    return text;
}

void DlgAboutApplication::ShowLegalNotices() {
    // The notices dialog lives on the stack with the box as its parent. Its caption is set before
    // Run so that SetupWindow, which names the text after the window title, finds it.
    DlgAboutTxt notices(this, LegalNoticeText());
    notices.SetWindowCaption(LoadLangString(kLegalNoticesTitle));
    notices.Run();
}
