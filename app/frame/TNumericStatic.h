#pragma once
// A static text showing a number through its template's "%d" place. A
// number of 0 or less is kept but leaves the text as it is.

#include <QLabel>

class TNumericStatic : public QLabel {
    Q_OBJECT
public:
    TNumericStatic(QWidget* parent, int controlId, const QString& templateText, int number = 0);

    int GetNumber() const { return number_; }
    // Stores n; when n > 0 the text shows it and the control is shown. It
    // is painted when the print loop lets events run after the page.
    void SetNumber(int n);

private:
    QString template_;
    int number_;
};
