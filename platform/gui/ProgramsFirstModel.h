#pragma once

#include <QSortFilterProxyModel>

// What a file dialog that looks for a program to run shows: every folder
// and every file, as in any file dialog, but with the files the user may
// run (an execute bit: programs here carry no extension to tell them by)
// listed right after the folders, before the other files. Off, it sorts
// as the file system model does: folders, then files.
//
// Its source is the dialog's QFileSystemModel.
class CProgramsFirstModel : public QSortFilterProxyModel {
public:
    explicit CProgramsFirstModel(QObject* parent = nullptr);

    // Whether programs come before the other files.
    void SetProgramsFirst(bool first);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // 0 a folder, 1 a program (when they come first), 2 any other file.
    int Group(const QModelIndex& index) const;

    bool m_bProgramsFirst = true;
};
