#pragma once

#include "designer/builder/ConsoleCheck.h"

#include <QDockWidget>

#include <cstdint>
#include <functional>
#include <vector>

class CConsoleFrame;
class QListWidget;

namespace designer {

// The dock that lists what the check before a build found, a row a
// problem as omtool prints it; a double click on a row shows its frame
// with its object selected.
class CConsoleCheckBar : public QDockWidget {
public:
    explicit CConsoleCheckBar(QWidget* parent = nullptr);

    // The rows for problems, found in frames (the frames checked, in
    // order): each row keeps its frame's serial and its object's place, so
    // that a frame removed since is not shown.
    void Fill(const std::vector<CheckProblem>& problems, const std::vector<CConsoleFrame*>& frames);
    // What a double click asks for: the frame by its serial, and the
    // object's place in it (-1 for the frame itself).
    void SetPick(std::function<void(std::uint64_t serial, int object)> pick) { m_pick = std::move(pick); }

    QListWidget* List() const { return m_pList; }

    // Where a row keeps its frame's serial (0: none) and its object.
    static constexpr int kSerialRole = Qt::UserRole;
    static constexpr int kObjectRole = Qt::UserRole + 1;

private:
    QListWidget* m_pList;
    std::function<void(std::uint64_t, int)> m_pick;
};

}  // namespace designer
