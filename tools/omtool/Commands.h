#pragma once

#include <QStringList>

#include <string>

// Each command takes its own arguments (after the command name) and
// returns the process's exit status: 0 done, 1 failure, 2 usage error.
int RunBitmapCommand(const QStringList& args);
int RunComposeCommand(const QStringList& args);
int RunDumpDocCommand(const QStringList& args);
int RunRewriteDocCommand(const QStringList& args);
int RunDumpArchiveCommand(const QStringList& args);
int RunArchiveCommand(const QStringList& args);
int RunMakeSampleCommand(const QStringList& args);
int RunRenderCommand(const QStringList& args);
int RunBuildCommand(const QStringList& args);
int RunCheckCommand(const QStringList& args);

// The designer's folder, where omdev.bin lives and a first build is
// proposed: in the build tree the designer's build folder beside ours,
// once installed our own folder.
std::string DesignerFolder();
int RunImportImageCommand(const QStringList& args);

// Writes a line to standard error and returns status.
int Fail(const QString& message, int status);
