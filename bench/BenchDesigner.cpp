/*
 * Writes a generated project into a temporary folder, opens it in a shown main window and runs the
 * events this posts, before a benchmark starts timing.
 */
#include "bench/BenchDesigner.h"

#include "bench/BenchConsole.h"
#include "platform/audio/WavePlayer.h"
#include "designer/shell/ProjectFiles.h"

#include <QCoreApplication>

#include <filesystem>

CBenchDesigner::CBenchDesigner(const char* folderName, int frames, int objectsPerFrame, QSize size)
    : folder(folderName), app(boxes, dialogs, CWavePlayer::Instance()), window(app)
{
    std::filesystem::create_directory(folder.Path() / "bitmaps");
    CBenchConsole console(folder.Path() / "bitmaps", frames, objectsPerFrame);
    console.WriteProject(folder.File("project.omd"));
    window.resize(size);
    window.show();
    window.Files().OpenDocumentFile(folder.File("project.omd"));
    Settle();
}

void CBenchDesigner::Settle()
{
    // Handling one round's events can post more, hence several rounds; the fixed count keeps this
    // finite.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
