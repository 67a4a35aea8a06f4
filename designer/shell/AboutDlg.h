#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace designer {

// The about box: the program's icon, its name and its version.
class CAboutDlg : public QDialog {
public:
    // fileVersion: the program's file version as its fields with commas
    // ("1, 0, 0, 9"); none shows "UnKnownVersion".
    explicit CAboutDlg(QWidget* parent = nullptr, std::optional<std::string> fileVersion = CompiledFileVersion());

    // The text beside "Version:": the file version with each comma made a period.
    const QString& Version() const { return m_strVersion; }

    // The file version of a dotted project version: four fields, the missing
    // ones 0 ("1.0" gives "1, 0, 0, 0"); none for an empty one.
    static std::optional<std::string> FileVersionOf(std::string_view projectVersion);
    // The file version of the version this program was built with.
    static std::optional<std::string> CompiledFileVersion();

    static constexpr const char* kUnknownVersion = "UnKnownVersion";

private:
    QString m_strVersion;
};

}  // namespace designer
