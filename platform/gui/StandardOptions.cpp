#include "platform/gui/StandardOptions.h"

#include "platform/core/ProgramVersion.h"

#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

std::optional<QString> CStandardOptions::Answer(const QStringList& arguments, const ProgramUsage& usage)
{
    QCommandLineParser parser;
    // Qt's own single-dash options (-platform, -stylesheet) are not read
    // as bundles of letters that could hold an h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(usage.description);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    for (const ProgramUsage::Argument& argument : usage.arguments)
        parser.addPositionalArgument(argument.name, argument.description, argument.syntax);
    // The parser reads the program's name from its first argument.
    (void)parser.parse(QStringList{usage.program} + arguments);
    if (parser.isSet(help)) {
        // Without an application object Qt's usage line names no program.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), usage.program);
        return text;
    }
    if (parser.isSet(version))
        return usage.program + ' ' + QString::fromStdString(CProgramVersion::Dotted()) + '\n';
    return std::nullopt;
}

std::optional<int> CStandardOptions::AnswerCommandLine(int argc, char** argv, const ProgramUsage& usage)
{
    // Most runs name neither; those do not pay for the parser.
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i)
        asked = std::strncmp(argv[i], "--help", 6) == 0 || std::strncmp(argv[i], "--version", 9) == 0 ||
                std::strncmp(argv[i], "-h", 2) == 0;
    if (!asked)
        return std::nullopt;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<QString> answer = Answer(arguments, usage);
    if (!answer)
        return std::nullopt;
    std::fputs(answer->toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}
