#pragma once

#include <QByteArray>

#include <map>
#include <string>

namespace designer {

// The programs Test Console may start: one this designer built in this
// run, while its bytes are still those the build wrote, and one whose
// bytes are what a build copies now (the runtime as it is copied, or with
// the run path a build gives it), so that a console built before a
// restart can still be tested. A program a project merely names is
// neither: a project that came by mail runs nothing of its own.
class CBuiltPrograms {
public:
    // runtimePath: the runtime a build copies (omdev.bin).
    explicit CBuiltPrograms(std::string runtimePath);

    // A program a build has just written.
    void Add(const std::string& program);
    bool Knows(const std::string& program) const;

private:
    // The runtime as a build leaves it in a console folder, when a build
    // gives it a run path (a program the loader reads); empty otherwise.
    QByteArray RunPathCopyDigest() const;

    std::string m_strRuntime;
    std::map<std::string, QByteArray> m_built;  // program's path -> digest of its bytes
};

}  // namespace designer
