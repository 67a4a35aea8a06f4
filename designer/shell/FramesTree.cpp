#include "designer/shell/FramesTree.h"

#include "model/BitmapName.h"
#include "model/ConsoleFrame.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/QtStoredText.h"
#include "resources/StringTables.h"
#include "designer/art/DesignerArt.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/FrameItemDelegate.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>

namespace designer {

CFramesTree::CFramesTree(CDesignerApp& app, CFrameWorkspace& workspace, QWidget* parent)
    : QTreeWidget(parent), m_app(app), m_workspace(workspace), m_frameIcon(FramePicture()), m_rootIcon(RootPicture())
{
    setObjectName(QStringLiteral("FramesTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 15));
    // Every row is one line beside an icon of one size: the view need not
    // measure each row to lay them out.
    setUniformRowHeights(true);
    setItemDelegate(m_pDelegate = new CFrameItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    InsertRoot();
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

CFramesTree::~CFramesTree()
{
    // The workspace may be gone already: only the frames go here.
    const QSignalBlocker blocker(this);
    m_frames.clear();
}

std::vector<CConsoleFrame*> CFramesTree::Frames() const
{
    // The root's n-th row is the n-th frame, so the frames of the rows are
    // the first ones in order; looking each row's frame up by its row would
    // search the rows once per row.
    const QTreeWidgetItem* root = Root();
    const std::size_t count = std::min(root ? std::size_t(root->childCount()) : 0, m_frames.size());
    std::vector<CConsoleFrame*> frames;
    frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        frames.push_back(m_frames[i].get());
    return frames;
}

CConsoleFrame* CFramesTree::FindFrame(std::uint64_t serial) const
{
    if (serial == 0)
        return nullptr;
    for (const auto& frame : m_frames)
        if (CDesignerFrame::Of(*frame).Serial() == serial)
            return frame.get();
    return nullptr;
}

CConsoleFrame* CFramesTree::FrameOf(const QTreeWidgetItem* item) const
{
    QTreeWidgetItem* root = Root();
    if (!item || !root || item->parent() != root)
        return nullptr;
    const int row = root->indexOfChild(const_cast<QTreeWidgetItem*>(item));
    return row >= 0 && std::size_t(row) < m_frames.size() ? m_frames[std::size_t(row)].get() : nullptr;
}

QTreeWidgetItem* CFramesTree::ItemOf(const CConsoleFrame& frame) const
{
    QTreeWidgetItem* root = Root();
    const auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const auto& f) { return f.get() == &frame; });
    return root && it != m_frames.end() ? root->child(int(it - m_frames.begin())) : nullptr;
}

CConsoleFrame* CFramesTree::SelectedFrame() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : FrameOf(selected.first());
}

std::pair<std::string, std::int32_t> CFramesTree::NextFrameName() const
{
    for (std::int32_t n = 1;; ++n) {
        const std::string name = DesignerStrings().Format(strings::designer::kFrameNumberTitle, {std::int64_t(n)});
        const bool taken = std::any_of(m_frames.begin(), m_frames.end(),
                                       [&](const auto& frame) { return SameResourceName(frame->m_strName, name); });
        if (!taken)
            return {name, n + 1};
    }
}

QString CFramesTree::ItemText(const CConsoleFrame& frame)
{
    return FromStored(frame.m_strName + ":" + frame.m_strTitle);
}

QTreeWidgetItem* CFramesTree::MakeItem(CConsoleFrame& frame) const
{
    auto* item = new QTreeWidgetItem(QStringList(ItemText(frame)));
    item->setIcon(0, m_frameIcon);
    return item;
}

void CFramesTree::ReplaceFrames(std::vector<std::unique_ptr<CConsoleFrame>> frames)
{
    const QSignalBlocker blocker(this);
    CloseAllFrames();
    if (!Root())
        InsertRoot();
    QTreeWidgetItem* root = Root();
    // A row kept with its text repaints nothing.
    const int kept = std::min(root->childCount(), int(frames.size()));
    for (int i = 0; i < kept; ++i) {
        const QString text = ItemText(*frames[std::size_t(i)]);
        if (root->child(i)->text(0) != text)
            root->child(i)->setText(0, text);
    }
    while (root->childCount() > kept)
        delete root->takeChild(root->childCount() - 1);
    // The rows there were not, in one insertion: the view takes them in
    // once, not row by row.
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = std::size_t(kept); i < frames.size(); ++i)
        items.append(MakeItem(*frames[i]));
    root->addChildren(items);
    m_frames = std::move(frames);
    // With no frames the root is what is selected, as in a project closed.
    if (m_frames.empty())
        setCurrentItem(root);
}

void CFramesTree::AddFrame(std::unique_ptr<CConsoleFrame> frame, bool select)
{
    QTreeWidgetItem* item = MakeItem(*frame);
    m_frames.push_back(std::move(frame));
    Root()->addChild(item);
    if (select) {
        Root()->setExpanded(true);
        setCurrentItem(item);
    }
}

void CFramesTree::UpdateItem(CConsoleFrame& frame)
{
    if (QTreeWidgetItem* item = ItemOf(frame))
        item->setText(0, ItemText(frame));
}

void CFramesTree::CloseAllFrames()
{
    m_workspace.SetActiveFrame(nullptr);
    // The editors close first, all of them, before any frame goes. The
    // frames go now, so that their deletion is part of the open or close
    // that made them go, not of whatever comes next.
    for (auto& frame : m_frames)
        CDesignerFrame::Of(*frame).CloseEditor();
    m_frames.clear();
}

void CFramesTree::DeleteAllFrames()
{
    // Taking the items away changes the selection: nothing of that may
    // reach a frame that is going.
    const QSignalBlocker blocker(this);
    CloseAllFrames();
    // The root stays for the next project: making it again costs the view
    // a new top-level row, its header a new layout.
    if (QTreeWidgetItem* root = Root())
        qDeleteAll(root->takeChildren());
}

void CFramesTree::ReleaseFrames()
{
    const QSignalBlocker blocker(this);
    CloseAllFrames();
}

void CFramesTree::InsertRoot()
{
    QTreeWidgetItem* root = Root();
    if (!root) {
        root = new QTreeWidgetItem(
            QStringList(QString::fromStdString(DesignerStrings().Text(strings::designer::kFramesTitle))));
        root->setIcon(0, m_rootIcon);
        addTopLevelItem(root);
    }
    root->setExpanded(false);
    setCurrentItem(root);
}

void CFramesTree::SelectFirstFrame()
{
    QTreeWidgetItem* root = Root();
    if (!root)
        return;
    root->setExpanded(true);
    if (root->childCount() == 0)
        return;
    QTreeWidgetItem* first = root->child(0);
    // Rows kept for another project may leave the first one selected: no
    // selection change then tells the frame to show.
    if (currentItem() == first && first->isSelected())
        OnSelectionChanged();
    else
        setCurrentItem(first);
}

void CFramesTree::MarkActiveFrame(const CConsoleFrame& frame)
{
    QTreeWidgetItem* item = ItemOf(frame);
    if (!item || (currentItem() == item && item->isSelected()))
        return;
    // The frame is shown and active already: its selection must not show
    // it again.
    const QSignalBlocker blocker(this);
    setCurrentItem(item);
}

void CFramesTree::OnSelectionChanged()
{
    CConsoleFrame* frame = SelectedFrame();
    if (!frame)
        return;
    // Picked here by the user, the frame shows while the keys stay with the
    // tree (Delete there removes the frame); picked by the program, as a
    // new frame is, its editor takes them.
    CDesignerFrame::Of(*frame).Show(!hasFocus());
    QCoreApplication::postEvent(&m_workspace,
                                new CDesignerEvent(kActivateFrameEvent, std::int64_t(CDesignerFrame::Of(*frame).Serial())));
}

void CFramesTree::RemoveSelectedFrame()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    CConsoleFrame* frame = selected.isEmpty() ? nullptr : FrameOf(selected.first());
    if (!frame)
        return;
    QTreeWidgetItem* item = selected.first();
    const std::string text = ToStored(item->text(0));
    if (ShowMessage(m_app.Boxes(), DesignerStrings().Format(strings::designer::kDeleteFrameQuestion, {text}),
                    DesignerStrings().Text(strings::designer::kDesignerName),
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // No active frame before the frame goes, so that nothing reaches it.
    if (m_workspace.ActiveFrame() == frame)
        m_workspace.SetActiveFrame(nullptr);
    if (QWidget* main = window())
        QCoreApplication::postEvent(main, new CDesignerEvent(kFrameRemovedEvent, 0));
    {
        const QSignalBlocker blocker(this);
        delete item;
        const auto it = std::find_if(m_frames.begin(), m_frames.end(), [&](const auto& f) { return f.get() == frame; });
        m_frames.erase(it);
    }
    // The selection moved to another item: its frame becomes the shown one.
    OnSelectionChanged();
    viewport()->update();
    m_app.UpdateChangeCount(true);
}

void CFramesTree::RunFrameProperties(CConsoleFrame& frame)
{
    if (!m_app.PropertyEditors().RunFrameSheet(frame, DesignerStrings().Text(strings::designer::kFramePropertiesTitle),
                                               this, 0))
        return;
    m_app.UpdateChangeCount(true);
    CDesignerFrame& part = CDesignerFrame::Of(frame);
    part.UpdateTitle();
    if (part.View())
        part.View()->update();
}

void CFramesTree::PostToMainWindow(int command)
{
    if (QWidget* main = window())
        QCoreApplication::postEvent(main, new CDesignerEvent(kCommandEvent, command));
}

bool CFramesTree::event(QEvent* event)
{
    if (int(event->type()) == kCommandEvent) {
        if (static_cast<CDesignerEvent*>(event)->First() == cmd::kRemoveFrame)
            RemoveSelectedFrame();
        return true;
    }
    return QTreeWidget::event(event);
}

void CFramesTree::mousePressEvent(QMouseEvent* event)
{
    // A click on the selected frame whose window was closed opens it again.
    if (event->button() == Qt::LeftButton)
        if (CConsoleFrame* frame = FrameOf(itemAt(event->position().toPoint())))
            CDesignerFrame::Of(*frame).Show(false);
    QTreeWidget::mousePressEvent(event);
}

void CFramesTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (CConsoleFrame* frame = FrameOf(itemAt(event->position().toPoint())))
        RunFrameProperties(*frame);
    else
        QTreeWidget::mouseDoubleClickEvent(event);
}

void CFramesTree::contextMenuEvent(QContextMenuEvent* event)
{
    if (selectedItems().isEmpty() && Root())
        setCurrentItem(Root());
    CConsoleFrame* frame = SelectedFrame();
    QMenu menu(this);
    menu.addAction(QStringLiteral("New Frame"), this, [this] { PostToMainWindow(cmd::kNewFrame); });
    menu.addSeparator();
    QAction* properties = menu.addAction(QStringLiteral("Properties"), this, [this] {
        if (CConsoleFrame* selected = SelectedFrame())
            RunFrameProperties(*selected);
    });
    menu.addAction(QStringLiteral("Project Settings"), this, [this] { PostToMainWindow(cmd::kProjectSettings); });
    menu.addSeparator();
    QAction* remove = menu.addAction(QStringLiteral("Remove Frame"), this, [this] { RemoveSelectedFrame(); });
    properties->setEnabled(frame != nullptr);
    remove->setEnabled(frame != nullptr);
    menu.exec(event->globalPos());
}

void CFramesTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        if (event->modifiers() == Qt::NoModifier)
            RemoveSelectedFrame();
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace designer
