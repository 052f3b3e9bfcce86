#pragma once
// A text button of the preview's tool bar: 66 x 24 pixels in the desktop's
// dialog font, named after its command.

#include <QPushButton>

class TTextButton : public QPushButton {
public:
    static constexpr int kWidth = 66;
    static constexpr int kHeight = 24;

    TTextButton(QWidget* parent, int id, const QString& text);
    int GetId() const { return id_; }

private:
    int id_;
};
