#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CConsoleFrame;

namespace designer {

class CDesignerApp;
class CFrameItemDelegate;
class CFrameWorkspace;

// The list of the project's frames, and where the designer keeps them:
// a root item "Frames" and one child per frame in project order, owning
// its frame (the root's n-th child is the n-th frame). Picking a frame
// shows its editor and makes it active; the tree also offers New Frame,
// Remove Frame, the frame's properties and the project settings.
class CFramesTree : public QTreeWidget {
public:
    CFramesTree(CDesignerApp& app, CFrameWorkspace& workspace, QWidget* parent = nullptr);
    ~CFramesTree() override;

    // The frames in project order.
    std::vector<CConsoleFrame*> Frames() const;
    // The frame with that serial, or null (removed, or never there).
    CConsoleFrame* FindFrame(std::uint64_t serial) const;
    // The frame of the selected item; null for the root or nothing.
    CConsoleFrame* SelectedFrame() const;

    // "Frame %d" with the smallest n >= 1 that no frame is named
    // (letter case aside), and the number n + 1.
    std::pair<std::string, std::int32_t> NextFrameName() const;
    // Appends frame as the last child of the root; with select, expands
    // the root and selects the new item.
    void AddFrame(std::unique_ptr<CConsoleFrame> frame, bool select);
    // The project's frames become frames, in their order: the frames there
    // were go (their editors closed first), and the rows show the new ones,
    // a row's text changed only where it differs, so that the tree repaints
    // only what changed. No selection change reaches a frame.
    void ReplaceFrames(std::vector<std::unique_ptr<CConsoleFrame>> frames);
    // The item text of frame: name, ":" and title.
    void UpdateItem(CConsoleFrame& frame);
    // Deletes every frame (their editors close) and its item; the root
    // stays. No selection change reaches a deleted frame.
    void DeleteAllFrames();
    // The frames go, their editors first, but their rows stay for
    // ReplaceFrames to show the next project's frames in.
    void ReleaseFrames();
    // The root item "Frames" (made the first time), collapsed and selected.
    void InsertRoot();
    // Expands the root and selects the first frame, showing it (also where
    // its row was selected already).
    void SelectFirstFrame();
    // The row of frame becomes the selected one, nothing else happening:
    // the tree shows the frame that the workspace made active.
    void MarkActiveFrame(const CConsoleFrame& frame);

    // Asks, then removes the selected frame (not recorded for undo).
    void RemoveSelectedFrame();
    // The frame sheet for the selected frame.
    void RunFrameProperties(CConsoleFrame& frame);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* Root() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }
    static QString ItemText(const CConsoleFrame& frame);
    QTreeWidgetItem* MakeItem(CConsoleFrame& frame) const;
    // The editors close, then every frame goes; the rows stay.
    void CloseAllFrames();
    QTreeWidgetItem* ItemOf(const CConsoleFrame& frame) const;
    CConsoleFrame* FrameOf(const QTreeWidgetItem* item) const;
    void OnSelectionChanged();
    void PostToMainWindow(int command);

    CDesignerApp& m_app;
    CFrameWorkspace& m_workspace;
    std::vector<std::unique_ptr<CConsoleFrame>> m_frames;
    QIcon m_frameIcon, m_rootIcon;
    CFrameItemDelegate* m_pDelegate = nullptr;
};

}  // namespace designer
