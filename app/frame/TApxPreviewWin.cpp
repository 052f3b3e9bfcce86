/*
 * Runs the print preview in a top-level window of its own: a control bar built from the model's
 * toolbar ids above a TMyClientWindow that scrolls a single TMyPreviewPage. PrintPreviewModel
 * holds the page, zoom and result; RunCommand hands each button click or shortcut to it, then
 * brings the page widget, the page text and the buttons' states up to date. RunModal spins a local
 * event loop until a command ends the preview or the window closes, then returns the model's
 * result. When the printer is a PrinterN, its preview canvas is lent to the printout for the
 * window's life.
 */
#include "app/frame/TApxPreviewWin.h"

#include "app/frame/AcceleratorKeys.h"
#include "app/frame/QtText.h"
#include "app/frame/TMyClientWindow.h"
#include "app/frame/TMyPreviewPage.h"
#include "app/frame/TTextButton.h"
#include "core/LangString.h"
#include "platform/Printout.h"
#include "platform/qt/PreviewCanvas.h"
#include "platform/qt/PrinterN.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kZoomInText = 3221;
constexpr int kZoomOutText = 3222;
constexpr int kPrintText = 3223;
constexpr int kCloseText = 3224;
constexpr int kPageText = 3225;
constexpr int kSetupText = 3226;
constexpr int kPreviewCaptionText = 9910;
// What the page moves are called for assistive tools: they show a glyph only.
constexpr int kFirstPageText = 3280;
constexpr int kPreviousPageText = 3281;
constexpr int kNextPageText = 3282;
constexpr int kLastPageText = 3283;
// The gap in pixels put before each control of the bar.
constexpr int kSeparator = 8;
// Width and height in pixels of the page moves' glyphs.
constexpr int kGlyph = 16;

QString Text(int id) {
    return QtText::ToQString(LoadLangString(id));
}

// The page moves' glyphs: arrows towards the page they reach, with a bar
// for the first and the last page.
QIcon ArrowIcon(bool forward, bool toEnd) {
    QPixmap pixmap(kGlyph, kGlyph);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QApplication::palette().color(QPalette::ButtonText));
    // Forward puts the tip at x 12 and the base at x 5, an arrow pointing right; backward mirrors
    // it with tip 4 and base 11. The end bar, 2 wide and 10 high, sits at the tip: x 12 to 14
    // forward, x 2 to 4 backward.
    const double tip = forward ? 12 : 4;
    const double back = forward ? 5 : 11;
    QPainterPath arrow;
    arrow.moveTo(tip, 8);
    arrow.lineTo(back, 3);
    arrow.lineTo(back, 13);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    if (toEnd) painter.drawRect(QRectF(forward ? 12 : 2, 3, 2, 10));
    return QIcon(pixmap);
}

// The frame takes the main window's place while it is open: assistive tools
// must meet it as a window of its own, not as a pane.
QAccessibleInterface* PreviewFrameAccessible(const QString& className, QObject* object) {
    // Null for every other class, so Qt's own interfaces serve them.
    if (className != QLatin1String("TApxPreviewWin") || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

TApxPreviewWin::TApxPreviewWin(QWidget* mainWindow, Printer& printer, Printout& printout, const CStringW& title)
    : QWidget(nullptr, Qt::Window), printout_(printout), model_(printout) {
    // The static makes the factory install only once, on the first preview; the comma expression
    // installs it and yields true.
    static const bool accessibleAsWindow = (QAccessible::installFactory(PreviewFrameAccessible), true);
    Q_UNUSED(accessibleAsWindow);
    setObjectName(QStringLiteral("TApxPreviewWin"));
    // Closing only ends the modal loop, so the object stays for RunModal to read the result.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The device of the printer's next job, kept while the preview lasts.
    if (auto* printerN = dynamic_cast<PrinterN*>(&printer)) printDC_ = printerN->MakePreviewCanvas();
    // The caption is the main window's title, or the given title when there is no main window,
    // followed by the preview's caption text.
    const QString main = mainWindow ? mainWindow->windowTitle() : QtText::ToQString(title);
    setWindowTitle(main + Text(kPreviewCaptionText));
    QPalette palette = this->palette();
    // Dark is the backdrop around the page; BuildControlBar gives the bar the normal palette back.
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Dark));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar is added to the column before the client, so it sits above it.
    BuildControlBar();
    client_ = new TMyClientWindow(this, model_);
    client_->setPalette(palette);
    client_->viewport()->setPalette(palette);
    client_->GetInner()->setPalette(palette);
    client_->GetInner()->setAutoFillBackground(true);
    column->addWidget(client_, 1);

    // The printout gets the canvas first, then the model reads the page range, then page 1 is
    // made; without a PrinterN the geometry is default and the page gets a null canvas.
    if (printDC_) printout_.SetPrintParams(printDC_.get());
    model_.ReadPageRange();
    const PageGeometry page = printDC_ ? printDC_->GetPageGeometry() : PageGeometry();
    page_ = new TMyPreviewPage(client_->GetInner(), printout_, printDC_.get(), 1);
    client_->SetPage(page_, PrintPreviewModel::PageWidthPercent(page.printableWidth, page.printableHeight));
    client_->SetOnZoom([this] { UpdateButtons(); });

    // Each command of the preview's accelerator table that has keys gets a shortcut within this
    // window; empty key sequences are skipped.
    for (const auto& [command, keys] : AcceleratorKeys::Load(PrintPreviewModel::kAccelerators)) {
        if (keys.isEmpty()) continue;
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = command;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
    }
    UpdatePageText();
    UpdateButtons();
}

TApxPreviewWin::~TApxPreviewWin() {
    // The device goes with the frame: the printout must not keep it.
    if (printDC_ && printout_.GetPrintCanvas() == printDC_.get()) printout_.SetPrintParams(nullptr);
}

void TApxPreviewWin::BuildControlBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setAutoFillBackground(true);
    // Restores the application palette over the dark one the bar inherits from the frame.
    bar->setPalette(QApplication::palette());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);
    QFont font = bar->font();
    font.setPointSize(10);
    bar->setFont(font);
    for (int id : model_.GetToolBarIds()) {
        // A gap precedes every control, the first one included.
        row->addSpacing(kSeparator);
        QWidget* gadget = nullptr;
        switch (id) {
        case PrintPreviewModel::kCmdFirstPage:
        case PrintPreviewModel::kCmdPreviousPage:
        case PrintPreviewModel::kCmdNextPage:
        case PrintPreviewModel::kCmdLastPage: {
            auto* button = new QToolButton(bar);
            // Next and Last point forward; First and Last also get the end bar.
            const bool forward = id == PrintPreviewModel::kCmdNextPage || id == PrintPreviewModel::kCmdLastPage;
            const bool toEnd = id == PrintPreviewModel::kCmdFirstPage || id == PrintPreviewModel::kCmdLastPage;
            button->setIcon(ArrowIcon(forward, toEnd));
            button->setAccessibleName(Text(id == PrintPreviewModel::kCmdFirstPage      ? kFirstPageText
                                           : id == PrintPreviewModel::kCmdPreviousPage ? kPreviousPageText
                                           : id == PrintPreviewModel::kCmdNextPage     ? kNextPageText
                                                                                       : kLastPageText));
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            buttons_[id] = button;
            gadget = button;
            break;
        }
        // The page text is a label, not a button: it gets no entry in buttons_ and no click
        // handler.
        case PrintPreviewModel::kPageGadget: {
            pageText_ = new QLabel(bar);
            pageText_->setFrameShape(QFrame::Panel);
            pageText_->setFrameShadow(QFrame::Sunken);
            pageText_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            pageText_->setTextFormat(Qt::PlainText);
            // Four characters wide at least, as the page number grows.
            pageText_->setMinimumWidth(pageText_->fontMetrics().averageCharWidth() * 4);
            gadget = pageText_;
            break;
        }
        default: {
            // Any id none of the four tests names gets the Close text.
            const int text = id == PrintPreviewModel::kCmdZoomIn    ? kZoomInText
                             : id == PrintPreviewModel::kCmdZoomOut ? kZoomOutText
                             : id == PrintPreviewModel::kCmdPrint   ? kPrintText
                             : id == PrintPreviewModel::kCmdSetup   ? kSetupText
                                                                    : kCloseText;
            auto* button = new TTextButton(bar, id, Text(text));
            buttons_[id] = button;
            gadget = button;
            break;
        }
        }
        // Each control's object name is its id in decimal.
        gadget->setObjectName(QString::number(id));
        row->addWidget(gadget);
        if (auto found = buttons_.find(id); found != buttons_.end())
            QObject::connect(found->second, &QAbstractButton::clicked, this, [this, id] { RunCommand(id); });
    }
    row->addStretch(1);
    // layout() is the column made in the constructor, which the cast relies on; the bar joins it
    // before the client is added.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void TApxPreviewWin::SetSetupFlag(bool flag) {
    model_.SetShowSetup(flag);
    // When the model's ids have no Setup button, only the model's flag changes.
    if (auto found = buttons_.find(PrintPreviewModel::kCmdSetup); found != buttons_.end())
        found->second->setVisible(flag);
}

void TApxPreviewWin::RunCommand(int id) {
    // After End every command is ignored, shortcuts and clicks alike.
    if (ended_) return;
    // The page is read before the command so that a page change can be detected after it.
    const int page = model_.GetCurrentPage();
    const bool ends = model_.Command(id);
    // Zooming changes the page's size, so the client lays it out again.
    if (id == PrintPreviewModel::kCmdZoomIn || id == PrintPreviewModel::kCmdZoomOut) client_->Resize();
    if (model_.GetCurrentPage() != page) {
        page_->SetPageNumber(model_.GetCurrentPage());
        UpdatePageText();
    }
    UpdateButtons();
    // The preview ends last, after the display has been updated.
    if (ends) End();
}

void TApxPreviewWin::UpdatePageText() {
    // The model builds the text from the language's page text.
    if (pageText_) pageText_->setText(QString::fromStdU16String(model_.PageText(Text(kPageText).toStdU16String())));
}

void TApxPreviewWin::UpdateButtons() {
    const auto enable = [this](int id, bool on) {
        if (auto found = buttons_.find(id); found != buttons_.end()) found->second->setEnabled(on);
    };
    enable(PrintPreviewModel::kCmdFirstPage, model_.CanFirstPage());
    enable(PrintPreviewModel::kCmdPreviousPage, model_.CanPreviousPage());
    const bool next = model_.CanNextPage();
    enable(PrintPreviewModel::kCmdNextPage, next);
    // Last page uses the same test as Next page.
    enable(PrintPreviewModel::kCmdLastPage, next);
    enable(PrintPreviewModel::kCmdZoomIn, model_.CanZoomIn());
    enable(PrintPreviewModel::kCmdZoomOut, model_.CanZoomOut());
}

int TApxPreviewWin::RunModal() {
    // When the preview has already ended, no loop runs and the result is returned at once.
    if (!ended_) loop_.exec();
    return model_.GetResult();
}

void TApxPreviewWin::End() {
    ended_ = true;
    // ended_ stays set, so a later RunModal returns without entering the loop.
    loop_.quit();
}

void TApxPreviewWin::closeEvent(QCloseEvent* event) {
    // Closing the window ends the preview like a command that ends it, and the close is accepted.
    End();
    event->accept();
}

void TApxPreviewWin::wheelEvent(QWheelEvent* event) {
    // Wherever the wheel turns over the frame, the page scrolls.
    QApplication::sendEvent(client_->verticalScrollBar(), event);
}
