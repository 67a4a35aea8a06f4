#pragma once

#include "tests/support/ScriptedMessageBox.h"
#include "designer/properties/PropertySheet.h"
#include "designer/properties/PropertySheetPage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

#include <string>

// For the fixtures of a property sheet: its controls by page and number
// (a missing one fails the test), typing and clicking, and the last
// message shown.
class CSheetControls {
protected:
    virtual ~CSheetControls() = default;

    // The sheet the test has open, and the message boxes it shows.
    virtual const designer::CPropertySheet& Sheet() const = 0;
    virtual const CScriptedMessageBox& Boxes() const = 0;

    template <class T>
    T* On(int page, int id) const
    {
        T* control = Sheet().Page(page)->Control<T>(id);
        EXPECT_NE(control, nullptr) << "control " << id << " on page " << page;
        return control;
    }
    QLineEdit* Edit(int page, int id) const { return On<QLineEdit>(page, id); }
    void Type(int page, int id, const std::string& text) { Edit(page, id)->setText(QString::fromStdString(text)); }
    void Click(int page, int id) { On<QAbstractButton>(page, id)->click(); }
    std::string LastMessage() const
    {
        return Boxes().ShownBoxes().empty() ? std::string() : Boxes().ShownBoxes().back().text;
    }
};
