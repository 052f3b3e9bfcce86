#pragma once
// The edits and check boxes of an enhanced report's base page over its
// window-free model: made once, filled from the model each time the page is
// shown and read back into it when the page is left.

#include "app/frame/Pr2AppWindow.h"
#include "app/frame/TLEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

#include <array>
#include <tuple>

template <class Model> class ReportBasePageControls {
public:
    static constexpr size_t kBoxCount = std::tuple_size_v<decltype(Model::kBoxControls)>;

    // One edit per model edit and one box per option on the page; text
    // gives a control's label.
    template <class TextOf> void Create(QWidget* page, TextOf text) {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i] = new TLEdit(page, Model::kEditControls[i]);
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = new QCheckBox(text(Model::kBoxControls[i]), page);
    }
    // A model that hides boxes (boxShown) hides them here too.
    void Show(const Model& model) {
        for (size_t i = 0; i < edits.size(); ++i) {
            edits[i]->SetText(model.edits[i]);
            edits[i]->setEnabled(model.editEnabled[i]);
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            boxes[i]->setChecked(model.boxes[i]);
            boxes[i]->setEnabled(model.boxEnabled[i]);
            if constexpr (requires { model.boxShown; }) boxes[i]->setVisible(model.boxShown[i]);
        }
    }
    void Read(Model& model) const {
        for (size_t i = 0; i < edits.size(); ++i)
            model.edits[i] = edits[i]->GetText();
        for (size_t i = 0; i < boxes.size(); ++i)
            model.boxes[i] = boxes[i]->isChecked();
    }
    bool IsCreated() const { return edits[0] != nullptr; }

    // The page's layout: the two edit groups, then the boxes of the print
    // pages and those of the printout side by side, then the printer
    // button, which opens the printer set-up. Answers the button.
    template <class TextOf>
    QPushButton* Arrange(QWidget* page, TextOf text, QWidget* header, QWidget* columns, int pagesTitle,
                         std::initializer_list<int> pageOptions, int includeTitle,
                         std::initializer_list<int> includeOptions) {
        auto group = [&](int title, std::initializer_list<int> options) {
            auto* box = new QGroupBox(text(title), page);
            auto* column = new QVBoxLayout(box);
            for (int option : options)
                column->addWidget(boxes[size_t(option)]);
            return box;
        };
        auto* boxesRow = new QHBoxLayout;
        boxesRow->addWidget(group(pagesTitle, pageOptions));
        boxesRow->addWidget(group(includeTitle, includeOptions));
        auto* printer = new QPushButton(text(Model::kPrinterButton), page);
        QObject::connect(printer, &QPushButton::clicked, page, [] {
            if (Pr2AppWindow* window = GetAppWindow()) window->PrinterSetup();
        });
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(header);
        layout->addWidget(columns);
        layout->addLayout(boxesRow);
        layout->addWidget(printer, 0, Qt::AlignLeft);
        return printer;
    }

    std::array<TLEdit*, Model::kEditCount> edits{};
    std::array<QCheckBox*, kBoxCount> boxes{};
};
