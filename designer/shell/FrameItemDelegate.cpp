/*
 * Draws a tree row in two passes: the style paints everything but the text, then the kept layout
 * of the text goes on top. Rows that are not one plain left-aligned line, or whose text needs
 * eliding, go to the base class instead. Prepared fills and bounds the store of layouts, which the
 * rows share.
 */
#include "designer/shell/FrameItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace designer {

namespace {

// More than the tree ever shows at once: renamed frames, and the frames
// of projects closed, leave their texts behind until then.
constexpr qsizetype kMostTexts = 512;

}  // namespace

// The reference lasts only until the next call, which may replace or clear entries.
const QStaticText& CFrameItemDelegate::Prepared(const QString& text, const QFont& font) const
{
    auto it = m_texts.find(text);
    if (it == m_texts.end() || it->font != font) {
        // Only a new text can trigger the clearing: with 512 kept it empties the store and leaves
        // 1, while a known text in another font replaces its own entry.
        if (it == m_texts.end() && m_texts.size() >= kMostTexts)
            m_texts.clear();
        Text prepared{font, QStaticText(text)};
        // Otherwise a name that looks like HTML would be drawn as rich text.
        prepared.text.setTextFormat(Qt::PlainText);
        // Laid out with the row's font now, since paint measures the text before drawing it.
        prepared.text.prepare(QTransform(), font);
        it = m_texts.insert(text, std::move(prepared));
    }
    return it->text;
}

void CFrameItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Qt::Alignment align = opt.displayAlignment;
    const bool plainLine = !opt.text.isEmpty() && !(opt.features & QStyleOptionViewItem::WrapText) &&
                           opt.direction == Qt::LeftToRight && (align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
                           (align & Qt::AlignVertical_Mask) == Qt::AlignVCenter &&
                           !(opt.state & QStyle::State_Editing) && !opt.text.contains(QLatin1Char('\n'));
    if (!plainLine) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The row without its text: the style places the icon and the text's
    // box the same with or without one.
    QStyleOptionViewItem bare = opt;
    bare.text.clear();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);
    const QStaticText& text = Prepared(opt.text, opt.font);
    if (text.size().width() > textRect.width()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);

    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const int lineHeight = QFontMetrics(opt.font).height();
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(group, role));
    painter->setFont(opt.font);
    // The point is the top of the text, so half the spare height goes above it: a box of 20 pixels
    // and a line of 14 give 3.
    painter->drawStaticText(QPoint(textRect.x(), textRect.y() + (textRect.height() - lineHeight) / 2), text);
    painter->restore();
}

}  // namespace designer
