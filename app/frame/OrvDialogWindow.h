#pragma once
// The base of the program's modal dialogs: texts from the current language
// module (DialogText), a help topic opened by "&?" (control 9) and F1, and a
// dialog that Qt placed sticking out of the main window is pulled back onto
// it. Whenever it shows or changes its size (a page of a sheet shown,
// content added) it is kept inside the free area of the screen its owner is
// on, buttons included (ScreenPlacement): moved back in, and when its content
// needs more room than the screen has, limited to the screen, the content
// then getting less than it asks. Controls are found by their number, which
// is their object name.
//
// A dialog's result is its own number (1 OK, 2 Cancel, or what the dialog
// says), never Qt's Accepted/Rejected; Esc and the title bar's close give the
// cancel result, 2 unless the dialog sets another.

#include "app/frame/ScreenPlacement.h"
#include "core/CStringW.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QLayout;
class QPushButton;

class OrvDialogWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdHelp = 9;
    // The product name: the caption of the dialogs' own message boxes.
    static constexpr int kProductNameText = 3201;
    // "&Help": what the "?" button is called for assistive tools.
    static constexpr int kHelpText = 3271;

    OrvDialogWindow(QWidget* parent, int dialogId);
    ~OrvDialogWindow() override;

    // 0: none. Set by the creator before the dialog runs.
    int helpTopic = 0;

    int GetDialogId() const { return dialogId_; }
    // Runs modally; the dialog's result number.
    int Run();
    // Opens the help topic; false when there is no opener.
    virtual bool ShowHelp();
    // A message box with OK owned by the dialog; the button pressed (1).
    int MessageBox(const CStringW& text, const CStringW& caption);
    void SetWindowCaption(const CStringW& text);

    // The opener of help topics: the dialog's own, else the program's
    // (installed by the window; previous one returned).
    void SetHelpOpener(std::function<void(int)> opener) { helpOpener_ = std::move(opener); }
    // Whether "?" can open anything: an opener of its own or the program's
    // (installed only where a help file exists).
    bool HasHelp() const;
    static std::function<void(int)> SetDefaultHelpOpener(std::function<void(int)> opener);
    // Opens a topic with the program's opener; false when there is none.
    static bool OpenProgramHelp(int topic);

    // A control by its number; null when there is none.
    QWidget* Item(int controlId) const;

protected:
    // Writes the dialog's data into its controls; runs once, before the
    // dialog is first shown.
    virtual void SetupWindow() {}
    // After Qt placed the dialog on its first showing: pulled onto the frame
    // and kept on the screen.
    virtual void Placed();
    // The result of Esc and the title bar's close.
    void SetCancelResult(int result) { cancelResult_ = result; }

    // The text of a control of this dialog in the current language.
    QString Text(int controlId) const;
    // A push button with its caption; its click ends the dialog with
    // `result` unless result is negative.
    QPushButton* MakeButton(int controlId, int result = -1);
    // The label of an edit or combo (its caption in the module), with the
    // control as its buddy.
    QLabel* MakeLabel(int captionId, QWidget* buddy);
    // Names a control after its number.
    static void Number(QWidget* control, int controlId);
    // The usual form: the body on the left, a column of ok, Cancel and "?"
    // on the right.
    void LayOutWithButtonColumn(QLayout* body, QPushButton* ok);

    void setVisible(bool visible) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    int dialogId_;
    int cancelResult_ = kIdCancel;
    bool setUp_ = false;
    bool placed_ = false;
    std::function<void(int)> helpOpener_;
    ScreenPlacement placement_;
};
