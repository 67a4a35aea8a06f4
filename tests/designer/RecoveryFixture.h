#pragma once

#include "tests/support/BmpFixture.h"
#include "model/ConsoleSettings.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Bitmaps and a wave file on disk, and the archive a build would make of
// them.
class CRecoveryFiles {
public:
    // An 8-bit bitmap whose pixels are all index.
    std::string Bitmap(const std::string& name, std::uint8_t index) const
    {
        const BmpFixture f = BmpFixture::Indexed8(4, 3, ConsolePaletteEntries(), [&](int, int) { return index; });
        return m_dir.Write(name, f.Build());
    }

    // A short wave the player can play.
    std::string Wave(const std::string& name) const
    {
        return m_dir.Write(name, WaveOfSize(64));
    }

    // The archive of those bitmaps with sound as the startup sound (none
    // when empty), as Build Console writes it.
    std::string Archive(const std::vector<std::string>& bitmaps, const std::string& sound,
                        const std::string& name = "Ombrix.omr") const
    {
        CResourceCatalog catalog;
        for (const std::string& bitmap : bitmaps)
            EXPECT_TRUE(catalog.FindOrLoad(bitmap)) << bitmap;
        ConsoleSettings settings;
        settings.m_bStartupSound = !sound.empty();
        settings.m_strStartupSound = sound;
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(CResourceArchive::WriteArchive(path, catalog, settings, {}, m_output).empty());
        return path;
    }

    // A copy of file with changed bytes.
    std::string Changed(const std::string& file, const std::string& name,
                        const std::function<void(std::vector<std::uint8_t>&)>& change) const
    {
        std::vector<std::uint8_t> bytes = CTempDir::Read(file);
        change(bytes);
        return m_dir.Write(name, bytes);
    }

    const CTempDir& Dir() const { return m_dir; }

private:
    CTempDir m_dir;
    CScriptedSoundOutput m_output;
};

// Runs run() and acts once on each modal dialog of type T that it opens,
// from a timer in the dialog's own loop. A dialog left open 20 seconds
// after it was acted on fails the test and is cancelled. Returns how many
// dialogs were acted on.
template <class T>
int WhileDialogs(const std::function<void(T&)>& act, const std::function<void()>& run)
{
    int count = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!dialog->property("acted").toBool()) {
            dialog->setProperty("acted", true);
            ++count;
            clock.restart();
            act(*dialog);
        } else if (clock.elapsed() > 20000) {
            ADD_FAILURE() << "a dialog stayed open";
            dialog->reject();
        }
    });
    timer.start(10);
    run();
    return count;
}
