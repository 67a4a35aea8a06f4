#pragma once

#include <QStringList>

#include <string>

class CSoundOutput;

// Each command takes its own arguments (after the command name) and
// returns the process's exit status: 0 done, 1 failure, 2 usage error.
// sounds, made once by main, says which waves a console may carry and
// plays what a rendered frame plays.
int RunBitmapCommand(const QStringList& args);
int RunComposeCommand(const QStringList& args);
int RunDumpDocCommand(const QStringList& args);
int RunRewriteDocCommand(const QStringList& args);
int RunDumpArchiveCommand(const QStringList& args);
int RunArchiveCommand(const QStringList& args, CSoundOutput& sounds);
int RunMakeSampleCommand(const QStringList& args, CSoundOutput& sounds);
int RunRenderCommand(const QStringList& args, CSoundOutput& sounds);
int RunBuildCommand(const QStringList& args, CSoundOutput& sounds);
int RunCheckCommand(const QStringList& args);

// The designer's folder, where omdev.bin lives and a first build is
// proposed: in the build tree the designer's build folder beside ours,
// once installed our own folder.
std::string DesignerFolder();
int RunImportImageCommand(const QStringList& args);

// Writes a line to standard error and returns status.
int Fail(const QString& message, int status);
