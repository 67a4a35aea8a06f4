#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a program's --help says of it.
struct ProgramUsage {
    struct Argument {
        QString name;
        QString description;
        QString syntax;  // as the usage line shows it ("[FRAME]")
    };
    QString program;  // "OMDev"
    QString description;
    std::vector<Argument> arguments;
};

// The options every program answers as Linux programs do, before it makes
// its application or looks for a display: --help (-h) prints the usage and
// --version the version, on standard output, and the program ends with 0.
// Any other argument is left to the program (and to Qt) as before, so an
// option the parser does not know is no error here.
class CStandardOptions {
public:
    // What to print, when the arguments (without the program's own path)
    // ask for help or the version; none when they do not.
    static std::optional<QString> Answer(const QStringList& arguments, const ProgramUsage& usage);
    // Answer on the command line: prints the answer and gives 0 as the
    // program's exit status, or none when the program goes on.
    static std::optional<int> AnswerCommandLine(int argc, char** argv, const ProgramUsage& usage);
};
