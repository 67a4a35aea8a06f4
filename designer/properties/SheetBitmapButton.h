#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace designer {

// A push button that shows a picture of its own for each of its states:
// up, held down, and disabled; a focus rectangle inside the picture shows
// the focus. It is as large as its pictures.
class CSheetBitmapButton : public QAbstractButton {
public:
    struct Pictures {
        QPixmap up;
        QPixmap down;
        QPixmap disabled;
    };

    CSheetBitmapButton(Pictures pictures, QWidget* parent);

    // The pictures of the property pages, drawn here on a grey face: a
    // yellow question mark (24 x 24) and a speaker (24 x 22).
    static Pictures QuestionMark();
    static Pictures Speaker();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Pictures m_pictures;
};

}  // namespace designer
