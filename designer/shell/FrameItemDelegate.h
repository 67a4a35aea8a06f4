#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace designer {

// Paints the frames tree's rows as the style does, but lays out each
// row's text once and keeps it: the style would measure, elide and lay
// out every row's text again on every paint. Texts are kept by what they
// say, across projects too: a project opened again, or frames named alike,
// find their rows laid out. A text too wide for its
// row, or not laid out on one left-aligned line, is left to the style.
class CFrameItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Text {
        QFont font;
        QStaticText text;
    };
    const QStaticText& Prepared(const QString& text, const QFont& font) const;

    mutable QHash<QString, Text> m_texts;
};

}  // namespace designer
