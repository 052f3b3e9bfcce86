#pragma once
// One printed page of the preview, drawn to scale: the printout draws on the
// printer's preview device, whose pixels are mapped onto this window. A page
// the printout does not have, or one it fails to draw, stays white.

#include <QWidget>

class PreviewCanvas;
class Printout;

class TMyPreviewPage : public QWidget {
public:
    // canvas may be null (no device): every page is white.
    TMyPreviewPage(QWidget* parent, Printout& printout, PreviewCanvas* canvas, int pageNumber);

    void SetPageNumber(int page);
    int GetPageNumber() const { return pageNumber_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Printout& printout_;
    PreviewCanvas* canvas_;
    int pageNumber_;
};
