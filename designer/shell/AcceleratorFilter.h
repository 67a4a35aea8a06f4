#pragma once

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace designer {

// One entry of the designer's accelerator table.
struct Accelerator {
    QKeyCombination keys;
    int command;
};

// The designer's accelerator table: which keys run which command.
const std::vector<Accelerator>& AcceleratorTable();

// Applies the accelerator table to every key pressed in the main window
// before menu mnemonics and the focused control see it (Alt+T is the Text
// tool, not the "&Tools" menu). A text-entry control with the focus keeps
// its editing keys; open menus and other windows (dialogs) are left alone.
class CAcceleratorFilter : public QObject {
public:
    using Runner = std::function<void(int command)>;

    CAcceleratorFilter(QWidget* mainWindow, Runner runner);

    // The command the keys run in the main window with focus on widget;
    // 0 for none.
    int CommandFor(QKeyCombination keys, QWidget* focus) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AppliesTo(QObject* watched) const;

    QWidget* m_pMainWindow;
    Runner m_runner;
};

}  // namespace designer
