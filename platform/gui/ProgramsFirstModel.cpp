/*
 * Orders the rows of a file dialog by group first and by the sorted column second. lessThan ranks
 * both rows through Group and looks at the column only when the ranks are equal, while
 * SetProgramsFirst changes that ranking and has the rows sorted again.
 */
#include "platform/gui/ProgramsFirstModel.h"

#include <QCollator>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>

CProgramsFirstModel::CProgramsFirstModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void CProgramsFirstModel::SetProgramsFirst(bool first)
{
    if (first == m_bProgramsFirst)
        return;
    m_bProgramsFirst = first;
    // Nothing in the source model has changed, so without this the rows would stay in their old
    // order.
    invalidate();
}

int CProgramsFirstModel::Group(const QModelIndex& index) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return 2;
    const QFileInfo info = files->fileInfo(index);
    // Asked before the execute bit, as folders usually carry one too and would otherwise rank as
    // programs.
    if (info.isDir())
        return 0;
    return m_bProgramsFirst && info.isExecutable() ? 1 : 2;
}

bool CProgramsFirstModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int leftGroup = Group(left), rightGroup = Group(right);
    // A descending sort asks with the two rows swapped, so the groups turn round as well and
    // folders come last.
    if (leftGroup != rightGroup)
        return leftGroup < rightGroup;
    // Within a group, by the column as the file system model sorts it:
    // names naturally ("file2" before "file10"), sizes and times as numbers.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files) {
        const QFileInfo a = files->fileInfo(left), b = files->fileInfo(right);
        switch (left.column()) {
        case 1:
            if (a.size() != b.size())
                return a.size() < b.size();
            break;
        case 3:
            if (a.lastModified() != b.lastModified())
                return a.lastModified() < b.lastModified();
            break;
        default: break;
        }
        QCollator collator;
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const QString leftText = left.column() == 2 ? files->type(left) : a.fileName();
        const QString rightText = left.column() == 2 ? files->type(right) : b.fileName();
        if (const int order = collator.compare(leftText, rightText))
            return order < 0;
        // Names that differ only in case compare equal above; this settles them, "README" before
        // "Readme".
        return a.fileName() < b.fileName();
    }
    return QSortFilterProxyModel::lessThan(left, right);
}
