/*
 * Loads the recent paths from the settings and writes them back. Add and Remove change only the
 * list in memory and start the timer; Store runs half a second later, or from the destructor if
 * the timer is still running.
 */
#include "designer/shell/RecentFiles.h"

#include "designer/shell/DesignerSettings.h"

#include <QSettings>

#include <algorithm>

namespace designer {

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString Key(int i)
{
    return QStringLiteral("File%1").arg(i + 1);
}

}  // namespace

CRecentFiles::CRecentFiles()
{
    m_storeTimer.setSingleShot(true);
    m_storeTimer.setInterval(500);
    QObject::connect(&m_storeTimer, &QTimer::timeout, [this] { Store(); });
    QSettings settings = DesignerSettings();
    settings.beginGroup(kGroup);
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.value(Key(i)).toString();
        if (!path.isEmpty())
            m_paths.push_back(path.toStdString());
    }
}

CRecentFiles::~CRecentFiles()
{
    if (m_storeTimer.isActive())
        Store();
}

void CRecentFiles::Add(const std::string& path)
{
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > std::size_t(kSize))
        m_paths.resize(kSize);
    // Starting a running timer begins its wait again, so changes in quick succession end in one
    // write.
    m_storeTimer.start();
}

void CRecentFiles::Remove(const std::string& path)
{
    std::erase(m_paths, path);
    m_storeTimer.start();
}

void CRecentFiles::Store() const
{
    QSettings settings = DesignerSettings();
    settings.beginGroup(kGroup);
    // Goes over the unfilled places too: with two paths left, File3 and File4 are removed, or they
    // would be back at the next start.
    for (int i = 0; i < kSize; ++i) {
        if (std::size_t(i) < m_paths.size())
            settings.setValue(Key(i), QString::fromStdString(m_paths[std::size_t(i)]));
        else
            settings.remove(Key(i));
    }
}

}  // namespace designer
